/*
 * These tests build movies in code, draw them through the GPU test fixture and check pixels of the
 * result. Each test follows the same steps: it defines shapes and places them on the main
 * timeline, then loads the movie under a name, optionally baked. It then shows it as a clip on the
 * stage, renders the stage and reads colours with at(x, y). start(width, height) resets the window
 * between cases, so that one case's pixels cannot leak into the next. The last test drives a
 * SwfPainter directly and counts GEngine::drawCount instead of going through the stage.
 */
#include "swf/SwfGpuFixture.h"

#include "com/helpers/MinMax.h"
#include "extraSwf/display/SwfPainter.h"
#include "kha/math/FastMatrix4.h"

using namespace swfgpu;
using authoring::ColorTransform;
using authoring::Matrix;
using authoring::Movie;

namespace
{

// One pixel check: the label goes to SCOPED_TRACE so a failure names the probe, and tolerance is
// handed to kit::near, allowing 2 unless a probe widens it.
struct Probe
{
    const char* where;
    double x;
    double y;
    kit::Rgba expected;
    int tolerance = 2;
};

// Every probe is checked with EXPECT rather than ASSERT, so one failing pixel still reports the
// rest.
void expectProbes(const std::function<kit::Rgba(double, double)>& at, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes)
    {
        SCOPED_TRACE(p.where);
        const kit::Rgba got = at(p.x, p.y);
        EXPECT_TRUE(kit::near(got, p.expected, p.tolerance)) << got << " expected " << p.expected;
    }
}

// A red square, a blue-to-green linear gradient and a green square scaled by 2, each at its own place.
Movie solidsAndGradient()
{
    Movie movie;
    movie.defineShape(1, rectShape(0, 0, 20, 20, rgba(255, 0, 0)));
    authoring::Shape gradient;
    const int32_t fill = gradient.addLinear(rgba(0, 0, 255), {0, 0}, rgba(0, 255, 0), {100, 0});
    gradient.draw(authoring::Path::rect(0, 0, 100, 20), fill);
    movie.defineShape(2, gradient);
    movie.defineShape(3, rectShape(0, 0, 20, 20, rgba(0, 255, 0)));
    // The third placement scales the 20 by 20 square by 2 at (200, 10), so it covers x 200 to 240
    // and y 10 to 50.
    movie.main()
        .place(1, 1, Matrix::translate(10, 10))
        .place(2, 2, Matrix::translate(10, 50))
        .place(3, 3, Matrix::transform(200, 10, 2, 2))
        .showFrame();
    return movie;
}

} // namespace

using SwfDrawing = SwfGpuTest;

TEST_F(SwfDrawing, ShapesLandWhereTheirPlacementsPutThemInTheirColours)
{
    load("m", solidsAndGradient());
    show("m");
    // The count returned is expected to match the three placed shapes.
    EXPECT_EQ(3, renderStage());
    // The red square spans x 10 to 30, so 8 and 31 fall outside it. The gradient spans x 10 to 110
    // at y 50 to 70, so x 60 is halfway, with green near 128 and blue near 127.
    expectProbes([this](double x, double y) { return at(x, y); },
                 {
                     {"inside the red square", 20, 20, kRed},
                     {"left of the red square", 8, 20, kBlack},
                     {"right of the red square", 31, 20, kBlack},
                     {"gradient start", 11, 60, {0, 3, 252, 255}, 4},
                     {"gradient middle", 60, 60, {0, 128, 127, 255}, 4},
                     {"gradient end", 109, 60, {0, 252, 3, 255}, 4},
                     {"below the gradient", 60, 71, kBlack},
                     {"scaled square near its far corner", 238, 48, kGreen},
                     {"past the scaled square", 242, 20, kBlack},
                 });
}

TEST_F(SwfDrawing, HalfTransparentFillIsTheSameThroughEveryPath)
{
    // Over black, white at alpha 128 premultiplied once gives 128; a second premultiply would give 64.
    const kit::Rgba expected{128, 128, 128, 255};
    // Multipliers of 256 leave a channel unchanged, as the 128 that halves red shows further down.
    // The identity transform therefore sends the fill through the colour-transform path without
    // changing its colour.
    auto movie = [](bool identityTransform)
    {
        Movie m;
        m.defineShape(1, rectShape(0, 0, 40, 40, rgba(255, 255, 255, 128)));
        std::optional<ColorTransform> transform;
        if (identityTransform)
        {
            transform = ColorTransform{std::array<int32_t, 4>{256, 256, 256, 256}, std::array<int32_t, 4>{0, 0, 0, 0}};
        }
        m.main().place(1, 1, Matrix::translate(10, 10), {}, transform).showFrame();
        return m;
    };
    const struct
    {
        const char* path;
        bool identityTransform;
        bool bake;
    } cases[] = {
        {"simple painter", false, false},
        {"colour painter with the identity transform", true, false},
        {"baked frame", false, true},
        {"baked frame with the identity transform", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The stage is reset for each case; otherwise a pixel left by an earlier path could pass
        // the check.
        start(1280, 720);
        load("m", movie(c.identityTransform), c.bake);
        show("m");
        EXPECT_EQ(1, renderStage());
        EXPECT_TRUE(kit::near(expected, at(30, 30), 1)) << at(30, 30);
        EXPECT_EQ(kBlack, at(55, 30));
    }
}

TEST_F(SwfDrawing, ColourTransformMultipliesThenAdds)
{
    const struct
    {
        const char* name;
        std::array<int32_t, 4> mult;
        std::array<int32_t, 4> add;
        kit::Rgba expected;
    } cases[] = {
        {"halves red", {128, 256, 256, 256}, {0, 0, 0, 0}, {100, 100, 50, 255}},
        {"adds green", {256, 256, 256, 256}, {0, 50, 0, 0}, {200, 150, 50, 255}},
        {"both, red saturating", {512, 256, 0, 256}, {100, 0, 20, 0}, {255, 100, 20, 255}},
        {"halves alpha over black", {256, 256, 256, 128}, {0, 0, 0, 0}, {100, 50, 25, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        start(1280, 720);
        Movie m;
        m.defineShape(1, rectShape(0, 0, 40, 40, rgba(200, 100, 50)));
        m.main().place(1, 1, Matrix::translate(10, 10), {}, ColorTransform{c.mult, c.add}).showFrame();
        load("m", m);
        show("m");
        renderStage();
        EXPECT_TRUE(kit::near(c.expected, at(30, 30), 2)) << at(30, 30);
    }
}

TEST_F(SwfDrawing, BlendPresetsOfTheClip)
{
    // A half-transparent white square over an opaque dark blue one, drawn by a second clip with each blend.
    Movie back;
    back.defineShape(1, rectShape(0, 0, 40, 40, rgba(0, 0, 100)));
    back.main().place(1, 1, Matrix::translate(10, 10)).showFrame();
    Movie front;
    front.defineShape(1, rectShape(0, 0, 40, 40, rgba(255, 255, 255, 128)));
    front.main().place(1, 1, Matrix::translate(10, 10)).showFrame();
    const struct
    {
        const char* name;
        int32_t blend;
        kit::Rgba expected;
    } cases[] = {
        {"default: over", 0, {128, 128, 178, 255}},
        {"none: replaces", 1, {128, 128, 128, 128}},
        {"add: source times its alpha plus the target", 2, {64, 64, 164, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        start(1280, 720);
        load("back", back);
        load("front", front);
        show("back");
        // The blend is set on the clip that show returns, after it is shown and before the render.
        show("front")->blend = c.blend;
        renderStage();
        EXPECT_TRUE(kit::near(c.expected, at(30, 30), 2)) << at(30, 30);
    }
}

TEST_F(SwfDrawing, ClipInAClippedLayerStopsAtTheLayerAreaAtEveryWindowScale)
{
    Movie m;
    m.defineShape(1, rectShape(0, 0, 100, 100, rgba(255, 0, 0)));
    m.main().place(1, 1, Matrix::translate(0, 0)).showFrame();
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}})
    {
        SCOPED_TRACE(width);
        start(width, height);
        load("m", m);
        // The area is x 20 to 60 and y 30 to 70. Probes sit half a unit inside the corners and one
        // unit outside each edge, and the two window sizes check that the clipping holds at each
        // scale.
        root->drawArea = std::make_shared<com::helpers::MinMax>(com::helpers::MinMax::from(20, 30, 60, 70));
        show("m");
        renderStage();
        expectProbes([this](double x, double y) { return at(x, y); },
                     {
                         {"inside the area", 40, 50, kRed},
                         {"just inside the min corner", 20.5, 30.5, kRed},
                         {"just inside the max corner", 59.5, 69.5, kRed},
                         {"left of the area", 19, 50, kBlack},
                         {"right of the area", 61, 50, kBlack},
                         {"above the area", 40, 29, kBlack},
                         {"below the area", 40, 71, kBlack},
                     });
    }
}

TEST_F(SwfDrawing, PainterDrawsOnlyWhatWasRecordedSinceItsLastRender)
{
    Movie m;
    m.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 0, 0)));
    m.defineShape(2, rectShape(0, 0, 10, 10, rgba(0, 255, 0)));
    m.main().showFrame();
    load("m", m);
    auto data = SwfDB::get_i()->getData("m");
    // The painter is made directly, so nothing on the stage records into it.
    auto painter = extraSwf::display::SwfPainter::create(com::gEngine::display::Blend::blendDefault());
    renderStage();
    // The count is reset after the stage render, so only the painter's own draws are counted.
    GEngine::drawCount = 0;
    painter->render(true);
    EXPECT_EQ(0, GEngine::drawCount);
    const auto near = kha::math::FastMatrix4::translation(5, 5, 0);
    painter->setRenderInfo(near, data->getShape(1)->vertexBuffer, data->getShape(1)->indexBuffer);
    // Both squares cover 5 to 15 on each axis. Green is recorded second, so it must end up on top
    // at (8, 8).
    painter->setRenderInfo(near, data->getShape(2)->vertexBuffer, data->getShape(2)->indexBuffer);
    painter->render(true);
    painter->setRenderInfo(kha::math::FastMatrix4::translation(30, 30, 0), data->getShape(1)->vertexBuffer,
                           data->getShape(1)->indexBuffer);
    painter->render(true);
    // A render with nothing recorded since the last one adds no draw. That leaves two draws, one
    // for each render that had meshes, and the painter's counter back at 0.
    painter->render();
    EXPECT_EQ(2, GEngine::drawCount);
    EXPECT_EQ(0, painter->counter);
    // The painter's output is read from the engine's temporary buffer, not from a stage render.
    pixels = GEngine::i->mTempBuffer->readPixels();
    // The mesh recorded last, once; the clear flag cleared nothing drawn before.
    EXPECT_EQ(kGreen, at(8, 8));
    EXPECT_EQ(kRed, at(33, 33));
}
