/*
 * Tests how BasicSprite turns its current frame into painter vertices and pixels, on
 * RenderFixture's 64 by 64 buffer where one unit is one pixel. Some tests read the floats a shared
 * painter received and compare them with hand-worked corners or, bit for bit, with SpriteCorners.
 * Others draw into the buffer, flush with finish and probe single pixels. Further tests cover
 * blend presets, colour transforms, batching counts, a frame larger than one batch, missing
 * frames, copies, reported transformations, timeline playback and RectangleDisplay. Painters are
 * shared statics, so their counters are reset before written floats are read.
 */
#include "RenderFixture.h"

#include "com/gEngine/display/BasicSprite.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/SpriteCorners.h"
#include "com/gEngine/helper/RectangleDisplay.h"
#include "com/gEngine/painters/Painter.h"
#include "lang/Text.h"
#include "kit/Errors.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

using com::gEngine::display::BasicSprite;
using com::gEngine::display::Layer;
using com::gEngine::display::SpriteCorners;
using com::gEngine::helper::RectangleDisplay;
using kha::graphics4::TextureFilter;
using kha::math::FastMatrix4;
using namespace sprites;

namespace
{

// A quarter turn; its float sine and cosine are not exact, so corner positions are compared with a
// tolerance.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// A 16 by 16 picture of four 8 by 8 quadrants: red, green on top; blue, white below.
class SpriteTest : public RenderFixture
{
protected:
    // A 2 by 2 texture stretched over 16 by 16, so each texel fills an 8 by 8 quadrant; point
    // filtering keeps the quadrant edges from blending into each other.
    std::shared_ptr<BasicSprite> quadrants()
    {
        const int32_t texture = addTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
        auto sprite = std::make_shared<BasicSprite>(picture(texture, 16, 16));
        sprite->textureFilter = TextureFilter::PointFilter;
        return sprite;
    }

    // The floats the painter has received since its counter was last set to 0.
    std::span<float> written(const std::shared_ptr<com::gEngine::painters::Painter>& painter)
    {
        return painter->getVertexBuffer().first(static_cast<size_t>(painter->getVertexDataCounter()));
    }
};

struct Probe
{
    int32_t x, y;
    kit::Rgba color;
};

} // namespace

TEST_F(SpriteTest, NewSpriteTakesItsAnimationsTexture)
{
    // The texture id is taken from the animation; nothing is drawn here.
    auto sprite = std::make_shared<BasicSprite>(picture(5, 20, 10));
    EXPECT_EQ(sprite->mTextureId, 5);
    EXPECT_EQ(sprite->blend, 0);
    EXPECT_EQ(sprite->cosAng, 1.0f);
    EXPECT_EQ(sprite->sinAng, 0.0f);
    EXPECT_EQ(sprite->timeline.totalFrames, 1);
    // Bounds stay empty, with min at infinity, until the first draw.
    EXPECT_TRUE(std::isinf(sprite->drawArea.min.x));
    EXPECT_EQ(sprite->width(), 20);
    EXPECT_EQ(sprite->height(), 10);
    // Constructing a sprite fills the shared painter tables. The plain layout is x, y, u, v; the
    // alpha painters add one opacity; the colour painters add four multipliers and four offsets,
    // so 4 + 8 = 12.
    ASSERT_TRUE(BasicSprite::paintersInitialized);
    EXPECT_EQ(BasicSprite::simplePainters[0]->dataPerVertex, 4);
    EXPECT_EQ(BasicSprite::alphaPainters[1]->dataPerVertex, 5);
    EXPECT_EQ(BasicSprite::colorPainters[2]->dataPerVertex, 12);
}

TEST_F(SpriteTest, CornersAreWrittenAtPositionPivotAndOffset)
{
    struct Case
    {
        const char* name;
        float pivotX, pivotY, offsetX, rotation;
        std::vector<float> corners; // X, Y of the four corners
    };
    // Worked for the 20 by 10 picture at (100, 50): a pivot of (10, 5) moves the top-left corner
    // to (90, 45). Turned a quarter about that pivot, the top-left corner's (-10, -5) from the
    // pivot becomes (5, -10), giving (105, 40). An offset of 10 along x turns into 10 down, so the
    // top-left corner sits at (100, 60).
    const Case cases[] = {
        {"position", 0, 0, 0, 0, {100, 50, 100, 60, 120, 50, 120, 60}},
        {"pivot", 10, 5, 0, 0, {90, 45, 90, 55, 110, 45, 110, 55}},
        {"pivot turned", 10, 5, 0, kHalfPi, {105, 40, 95, 40, 105, 60, 95, 60}},
        {"offset turns", 0, 0, 10, kHalfPi, {100, 60, 90, 60, 100, 80, 90, 80}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // A fresh batching state for each case, so no vertices carry over between cases.
        paintMode = {};
        auto sprite = std::make_shared<BasicSprite>(picture(2, 20, 10));
        sprite->x = 100;
        sprite->y = 50;
        sprite->pivotX = testCase.pivotX;
        sprite->pivotY = testCase.pivotY;
        sprite->offsetX = testCase.offsetX;
        sprite->set_rotation(testCase.rotation);
        const auto& painter = BasicSprite::simplePainters[0];
        // The counter is reset so the 16 floats read back are this sprite's four corners of x, y,
        // u, v.
        painter->setVertexDataCounter(0);
        draw(*sprite);
        const auto data = written(painter);
        ASSERT_EQ(data.size(), 16u);
        // UVs pass through unchanged, in the loaders' corner order.
        const float uvs[8] = {0, 0, 0, 1, 1, 0, 1, 1};
        for (size_t corner = 0; corner < 4; ++corner)
        {
            EXPECT_NEAR(data[4 * corner], testCase.corners[2 * corner], 1e-4) << "corner " << corner;
            EXPECT_NEAR(data[4 * corner + 1], testCase.corners[2 * corner + 1], 1e-4) << "corner " << corner;
            EXPECT_EQ(data[4 * corner + 2], uvs[2 * corner]);
            EXPECT_EQ(data[4 * corner + 3], uvs[2 * corner + 1]);
        }
        // The expected bounds are the extremes of the expected corners.
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (size_t corner = 0; corner < 4; ++corner)
        {
            minX = std::min(minX, testCase.corners[2 * corner]);
            maxX = std::max(maxX, testCase.corners[2 * corner]);
            minY = std::min(minY, testCase.corners[2 * corner + 1]);
            maxY = std::max(maxY, testCase.corners[2 * corner + 1]);
        }
        EXPECT_NEAR(sprite->drawArea.min.x, minX, 1e-4);
        EXPECT_NEAR(sprite->drawArea.min.y, minY, 1e-4);
        EXPECT_NEAR(sprite->drawArea.max.x, maxX, 1e-4);
        EXPECT_NEAR(sprite->drawArea.max.y, maxY, 1e-4);
        EXPECT_FALSE(sprite->drawArea.isEmpty);
        EXPECT_EQ(sprite->paintInfo.texture, 2);
        EXPECT_EQ(sprite->paintInfo.drawMode, 0);
        // No filter was set on this sprite, so the default linear filter is what reaches
        // paintInfo; the draw mode is 0, not the colour mode 2.
        EXPECT_EQ(sprite->paintInfo.textureFilter, TextureFilter::LinearFilter);
        painter->setVertexDataCounter(0);
    }
}

// Compares raw bits, so signed zeros, infinities and NaN must come out of render exactly as
// SpriteCorners computes them from the same sprite and transform.
TEST_F(SpriteTest, CornersAreTheFullChainsBitForBitAlsoWhereTheyAreZeroOrNotFinite)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        float x, pivotX, scaleX, rotation;
        FastMatrix4 transform;
    };
    // A scale of -0 in x and a -0 in _30, so products in the x row can be -0 rather than +0.
    FastMatrix4 negativeZeros = FastMatrix4::scale(-0.0f, 1, 1);
    negativeZeros._30 = -0.0f;
    FastMatrix4 zReachesX;
    // A NaN where the z column meets the x row, which both computations must carry into x the same
    // way.
    zReachesX._20 = nan;
    const Case cases[] = {
        {"ordinary, turned", 7.5f, 3, 2, 0.3f, FastMatrix4::translation(10, 20, 0)},
        {"corners at zero", 0, 0, 1, 0, FastMatrix4::identity()},
        {"negative zeros", -0.0f, -0.0f, -1, 0, negativeZeros},
        {"infinite position", inf, 0, 1, 0, FastMatrix4::identity()},
        {"NaN scale", 5, 0, nan, 0, FastMatrix4::identity()},
        {"z column reaching x", 5, 0, 1, 0, zReachesX},
        {"not planar", 5, 1, 1, 0.2f, FastMatrix4::rotationX(0.5f)},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        paintMode = {};
        auto sprite = std::make_shared<BasicSprite>(picture(2, 20, 10));
        sprite->x = testCase.x;
        sprite->pivotX = testCase.pivotX;
        sprite->scaleX = testCase.scaleX;
        sprite->set_rotation(testCase.rotation);
        const auto& painter = BasicSprite::simplePainters[0];
        painter->setVertexDataCounter(0);
        sprite->render(paintMode, testCase.transform);

        // The reference chain: the model matrix from the transform and the sprite, then each
        // corner placed through it.
        const FastMatrix4 model = SpriteCorners::model(testCase.transform, *sprite);
        com::helpers::MinMax bounds;
        bounds.reset();
        const auto data = written(painter);
        ASSERT_EQ(data.size(), 16u);
        // The 20 by 10 picture's corners, in the same order the frame lists them.
        const float vertexs[8] = {0, 0, 0, 10, 20, 0, 20, 10};
        for (size_t corner = 0; corner < 4; ++corner)
        {
            const auto expected = SpriteCorners::place(model, *sprite, vertexs[2 * corner], vertexs[2 * corner + 1]);
            bounds.mergeVec4({expected.x, expected.y});
            // bit_cast makes a NaN equal to the same NaN and tells -0 from +0, which float ==
            // would not.
            EXPECT_EQ(std::bit_cast<uint32_t>(data[4 * corner]), std::bit_cast<uint32_t>(expected.x)) << corner;
            EXPECT_EQ(std::bit_cast<uint32_t>(data[4 * corner + 1]), std::bit_cast<uint32_t>(expected.y)) << corner;
        }
        // drawArea must be built from the same corners, so it is compared bit for bit against the
        // reference bounds.
        for (const auto& [drawn, expected] :
             {std::pair{sprite->drawArea.min, bounds.min}, {sprite->drawArea.max, bounds.max}})
        {
            EXPECT_EQ(std::bit_cast<uint32_t>(drawn.x), std::bit_cast<uint32_t>(expected.x));
            EXPECT_EQ(std::bit_cast<uint32_t>(drawn.y), std::bit_cast<uint32_t>(expected.y));
        }
    }
}

TEST_F(SpriteTest, PictureLandsWhereTheMatrixPutsIt)
{
    struct Case
    {
        const char* name;
        float x, y, pivotX, pivotY, offsetX, rotation, scaleX, scaleY;
        std::vector<Probe> probes;
    };
    // A grey that no quadrant has, so uncovered pixels can be told apart from the picture.
    const kit::Rgba background{40, 40, 40, 255};
    // Positions worked: at (10, 20) the picture covers x 10 to 25 and y 20 to 35. Turned about
    // pivot (8, 8) at (30, 30), it covers 22 to 37 each way. Scaled 2 by 0.5, it covers x 0 to 31
    // and y 0 to 7, each quadrant 16 by 4. Turned with offset 5, it starts 5 below (30, 10) and
    // extends left over x 14 to 29 and y 15 to 30, with red in x 22 to 29 and y 15 to 22.
    const Case cases[] = {
        {"position",
         10,
         20,
         0,
         0,
         0,
         0,
         1,
         1,
         {{10, 20, kRed},
          {25, 20, kGreen},
          {10, 35, kBlue},
          {25, 35, kWhite},
          {18, 28, kWhite},
          {9, 20, background},
          {26, 36, background}}},
        // Turned a quarter about its centre: red moves to the top right, blue to the top left.
        {"rotated about pivot",
         30,
         30,
         8,
         8,
         0,
         kHalfPi,
         1,
         1,
         {{34, 26, kRed},
          {34, 34, kGreen},
          {26, 26, kBlue},
          {26, 34, kWhite},
          {21, 30, background},
          {39, 30, background}}},
        {"scaled",
         0,
         0,
         0,
         0,
         0,
         0,
         2,
         0.5f,
         {{0, 0, kRed}, {31, 0, kGreen}, {0, 7, kBlue}, {31, 7, kWhite}, {32, 0, background}, {0, 8, background}}},
        // The offset turns with the sprite: 5 along x becomes 5 down.
        {"offset under rotation",
         30,
         10,
         0,
         0,
         5,
         kHalfPi,
         1,
         1,
         {{26, 19, kRed},
          {26, 27, kGreen},
          {18, 19, kBlue},
          {18, 27, kWhite},
          {18, 14, background},
          {18, 32, background}}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        clearBuffer(kha::Color::fromBytes(background.r, background.g, background.b));
        auto sprite = quadrants();
        sprite->x = testCase.x;
        sprite->y = testCase.y;
        sprite->pivotX = testCase.pivotX;
        sprite->pivotY = testCase.pivotY;
        sprite->offsetX = testCase.offsetX;
        sprite->set_rotation(testCase.rotation);
        sprite->scaleX = testCase.scaleX;
        sprite->scaleY = testCase.scaleY;
        draw(*sprite);
        finish();
        for (const Probe& probe : testCase.probes)
        {
            EXPECT_EQ(at(probe.x, probe.y), probe.color) << "at " << probe.x << ", " << probe.y;
        }
    }
}

TEST_F(SpriteTest, BlendPresetsAndColourTransformOverAKnownBackground)
{
    // Premultiplied half-transparent red over a dark blue background.
    const kit::Rgba texel{128, 0, 0, 128};
    const kit::Rgba background{0, 0, 200, 255};
    struct Case
    {
        const char* name;
        int32_t blend;
        std::vector<double> multiply; // empty: no colour transform
        std::vector<double> add;
        kit::Rgba expected;
    };
    // Worked: default is premultiplied over, so red stays 128 and blue becomes 200 × (1 − 128/255)
    // ≈ 100. None replaces the pixel with the texel as it is. Add scales the source by its alpha,
    // 128 × 128/255 ≈ 64, and adds it to the untouched blue. A red multiplier of 0.5 gives 64. A
    // multiplier alpha of 0.5 halves both red and alpha to 64.
    const Case cases[] = {
        {"default", BasicSprite::BLEND_DEFAULT, {}, {}, {128, 0, 100, 255}},
        {"none", BasicSprite::BLEND_NONE, {}, {}, {128, 0, 0, 128}},
        {"add", BasicSprite::BLEND_ADD, {}, {}, {64, 0, 200, 255}},
        // c = tex * mul, c.rgb *= mul.a, then + add * c.a: (255, 0, 0, 128) * (1, 1, 1, 1) + (0, 1, 0, 0) * 0.5
        {"colour offset", BasicSprite::BLEND_NONE, {}, {0, 1, 0, 0}, {128, 128, 0, 128}},
        {"colour multiplier", BasicSprite::BLEND_NONE, {0.5, 1, 1, 1}, {}, {64, 0, 0, 128}},
        {"multiplier alpha", BasicSprite::BLEND_NONE, {1, 1, 1, 0.5}, {}, {64, 0, 0, 64}},
    };
    // One texel shared by every case; each case builds its own sprite over it.
    const int32_t texture = addTexture(1, 1, {texel});
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        clearBuffer(kha::Color::fromBytes(background.r, background.g, background.b));
        auto sprite = std::make_shared<BasicSprite>(picture(texture, 8, 8));
        sprite->blend = testCase.blend;
        if (!testCase.multiply.empty())
        {
            const auto& m = testCase.multiply;
            sprite->colorMultiplication(m[0], m[1], m[2], m[3]);
        }
        if (!testCase.add.empty())
        {
            const auto& a = testCase.add;
            sprite->colorAdd(a[0], a[1], a[2], a[3]);
        }
        draw(*sprite);
        // The colour transform switches the sprite to draw mode 2; otherwise the mode is 0.
        EXPECT_EQ(sprite->paintInfo.drawMode, sprite->colorTransform ? 2 : 0);
        finish();
        // A tolerance of 2 absorbs rounding in the blend.
        EXPECT_TRUE(kit::near(at(4, 4), testCase.expected, 2)) << at(4, 4);
        // Just right of the 8 by 8 picture, which must leave the background as it was.
        EXPECT_EQ(at(9, 4), background);
    }
}

TEST_F(SpriteTest, ColourTransformSwitchesOnAndOffWithItsValues)
{
    auto sprite = std::make_shared<BasicSprite>(picture(2, 8, 8));
    sprite->colorAdd(0.5);
    EXPECT_EQ(sprite->addRed, 0.5f);
    EXPECT_TRUE(sprite->colorTransform);
    sprite->colorAdd();
    EXPECT_TRUE(sprite->colorTransform) << "multipliers summing to 4 still count as a transform";
    sprite->colorMultiplication(0, 0, 0, 0);
    EXPECT_FALSE(sprite->colorTransform);
    sprite->colorMultiplication(1, -1, 0, 0);
    EXPECT_FALSE(sprite->colorTransform) << "a zero sum of multipliers counts as no transform";
}

TEST_F(SpriteTest, ColourLayoutCarriesTheQuadsTransformTimesTheSprites)
{
    auto data = picture(2, 8, 8);
    // The frame's multipliers come first, then its offsets: a red multiplier of 0.5 and a red
    // offset of 0.25.
    data->frames[0]->colortTransform = {0.5f, 1, 1, 1, 0.25f, 0, 0, 0};
    // Corner opacities as well: the colour layout wins, and painter and layout agree.
    data->frames[0]->alphas = {1, 1, 1, 1};
    auto sprite = std::make_shared<BasicSprite>(data);
    // Combined, worked: the multipliers give 0.5 × 0.5 = 0.25 and the offsets give 0.25 + 0.5 =
    // 0.75. These sit at floats 4 and 8 of each 12-float corner, and float 7, the alpha
    // multiplier, stays 1.
    sprite->mulRed = 0.5f;
    sprite->addRed = 0.5f;
    const auto& painter = BasicSprite::colorPainters[0];
    draw(*sprite);
    EXPECT_EQ(paintMode.currentPainter, painter);
    EXPECT_EQ(sprite->paintInfo.drawMode, 2);
    const auto floats = written(painter);
    ASSERT_EQ(floats.size(), 48u);
    for (size_t corner = 0; corner < 4; ++corner)
    {
        EXPECT_EQ(floats[12 * corner + 4], 0.25f);
        EXPECT_EQ(floats[12 * corner + 7], 1.0f);
        EXPECT_EQ(floats[12 * corner + 8], 0.75f);
    }
    // The painter is shared, so its floats are cleared before the next part and the next test.
    painter->setVertexDataCounter(0);

    // Opacities alone use the alpha layout; every quad takes the first four values.
    auto twoQuads = picture(2, 8, 8);
    auto& frame = *twoQuads->frames[0];
    // The vertices and UVs are appended to themselves, giving two identical quads; 8 corners of 5
    // floats make the 40 checked below.
    com::gEngine::Frame::copyData(lang::Array<float>(frame.vertexs), frame.vertexs);
    com::gEngine::Frame::copyData(lang::Array<float>(frame.UVs), frame.UVs);
    frame.alphas = {0.1f, 0.2f, 0.3f, 0.4f};
    auto faded = std::make_shared<BasicSprite>(twoQuads);
    draw(*faded);
    const auto alphaFloats = written(BasicSprite::alphaPainters[0]);
    ASSERT_EQ(alphaFloats.size(), 40u);
    EXPECT_EQ(alphaFloats[4], 0.1f);
    // The second quad starts at float 20; its fourth corner is 15 further on and that corner's
    // opacity 4 more, giving 0.4 like the first quad's fourth corner.
    EXPECT_EQ(alphaFloats[20 + 15 + 4], 0.4f);
    BasicSprite::alphaPainters[0]->setVertexDataCounter(0);
}

TEST_F(SpriteTest, RectangleFillsWithItsColour)
{
    clearBuffer(kha::Color(kha::Color::Blue));
    RectangleDisplay rectangle;
    rectangle.x = 10;
    rectangle.y = 20;
    // The scales size the rectangle directly, 30 by 5 pixels from (10, 20). So x 10 to 39 and y 20
    // to 24 are filled, and the probes step one pixel past each edge.
    rectangle.scaleX = 30;
    rectangle.scaleY = 5;
    rectangle.setColor(255, 128, 0);
    EXPECT_EQ(rectangle.mTextureId, 1);
    EXPECT_EQ(rectangle.addAlpha, 1.0f);
    draw(rectangle);
    finish();
    const kit::Rgba orange{255, 128, 0, 255};
    for (const Probe& probe : std::vector<Probe>{{10, 20, orange},
                                                 {39, 20, orange},
                                                 {10, 24, orange},
                                                 {39, 24, orange},
                                                 {25, 22, orange},
                                                 {9, 22, kBlue},
                                                 {40, 22, kBlue},
                                                 {25, 19, kBlue},
                                                 {25, 25, kBlue}})
    {
        EXPECT_EQ(at(probe.x, probe.y), probe.color) << "at " << probe.x << ", " << probe.y;
    }
}

TEST_F(SpriteTest, SpritesOfOneTextureBatchIntoOneDraw)
{
    const int32_t first = addTexture(1, 1, {kRed});
    const int32_t second = addTexture(1, 1, {kGreen});
    struct Case
    {
        const char* name;
        bool alternateTextures;
        bool alternateBlends;
        int32_t draws;
    };
    // One texture and one blend batch all 40 sprites into one draw. A change of texture or of
    // blend between neighbours flushes the batch, so alternating either one costs one draw per
    // sprite.
    const Case cases[] = {
        {"one texture", false, false, 1},
        {"two textures alternating", true, false, 40},
        {"two blends alternating", false, true, 40},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        auto layer = std::make_shared<Layer>();
        for (int32_t k = 0; k < 40; ++k)
        {
            const bool odd = k % 2 == 1;
            auto sprite =
                std::make_shared<BasicSprite>(picture(testCase.alternateTextures && odd ? second : first, 4, 4));
            sprite->blend = testCase.alternateBlends && odd ? BasicSprite::BLEND_ADD : BasicSprite::BLEND_DEFAULT;
            sprite->x = static_cast<float>(k);
            layer->addChild(sprite);
        }
        // The counter is global, so it is zeroed just before the layer is drawn and flushed.
        GEngine::drawCount = 0;
        draw(*layer);
        finish();
        EXPECT_EQ(GEngine::drawCount, testCase.draws);
    }
}

// A frame of 1,000 one-pixel quads, a 40 by 25 block, is more than a painter's 2,500 vertices hold: it goes
// out in a batch of 625 quads and one of 375, and every quad lands.
TEST_F(SpriteTest, FrameLargerThanThePaintersBufferIsDrawnInSeveralBatches)
{
    constexpr int32_t kColumns = 40;
    constexpr int32_t kRows = 25;
    auto data = picture(addTexture(1, 1, {kRed}), kColumns, kRows);
    auto& frame = *data->frames[0];
    frame.vertexs = {};
    frame.UVs = {};
    // Quad n sits at column n mod 40 and row n / 40; quad 41 is at (1, 1).
    for (int32_t quad = 0; quad < kColumns * kRows; ++quad)
    {
        const auto x = static_cast<float>(quad % kColumns);
        const auto y = static_cast<float>(quad / kColumns);
        for (float value : {x, y, x, y + 1, x + 1, y, x + 1, y + 1})
        {
            frame.vertexs.push(value);
        }
        for (float value : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f})
        {
            frame.UVs.push(value);
        }
    }
    BasicSprite sprite(data);
    sprite.textureFilter = TextureFilter::PointFilter;
    clearBuffer(kha::Color(kha::Color::Black));
    GEngine::drawCount = 0;
    draw(sprite);
    finish();

    EXPECT_EQ(GEngine::drawCount, 2);
    int32_t red = 0;
    for (int32_t y = 0; y < kRows; ++y)
    {
        for (int32_t x = 0; x < kColumns; ++x)
        {
            // Every pixel of the block must be red, so no quad at the batch boundary is lost.
            red += at(x, y) == kRed;
        }
    }
    EXPECT_EQ(red, kColumns * kRows);
    // One pixel past the block's right and bottom edges stays clear.
    EXPECT_EQ(at(kColumns, 0), kBlack);
    EXPECT_EQ(at(0, kRows), kBlack);
}

TEST_F(SpriteTest, MissingFramesDrawNothing)
{
    auto sprite = quadrants();
    // Frame 5 is past the picture's only frame.
    sprite->timeline.gotoAndStop(5);
    // An animation with no frames at all; updating it must leave the timeline at frame 0.
    auto empty = std::make_shared<BasicSprite>(std::make_shared<AnimationData>());
    empty->update(1.0);
    EXPECT_EQ(empty->timeline.currentFrame, 0);
    GEngine::drawCount = 0;
    clearBuffer(kha::Color(kha::Color::Blue));
    draw(*sprite);
    draw(*empty);
    finish();
    // Neither sprite issues a draw and the blue clear stays untouched; with no frame to read,
    // width is 0 and there is no local draw area.
    EXPECT_EQ(GEngine::drawCount, 0);
    EXPECT_EQ(at(0, 0), kBlue);
    EXPECT_EQ(sprite->width(), 0);
    EXPECT_EQ(sprite->localDrawArea(), nullptr);
}

TEST_F(SpriteTest, BlendOutsideThePresetsIsAnError)
{
    auto sprite = quadrants();
    // One value below and one above the presets 0 to 2; the error comes out of the draw.
    for (int32_t blend : {-1, 3})
    {
        sprite->blend = blend;
        EXPECT_EQ(lang::cat("sprite blend ", blend, " is not one of the presets 0, 1 and 2"),
                  kit::errorOf([&] { draw(*sprite); }));
    }
}

TEST_F(SpriteTest, InvisibleSpriteKeepsItsLastBounds)
{
    auto sprite = quadrants();
    sprite->x = 3;
    draw(*sprite);
    finish();
    // Hidden and moved: the draw must write no vertices and must leave the bounds from x 3.
    sprite->visible = false;
    sprite->x = 30;
    draw(*sprite);
    EXPECT_EQ(paintMode.vertexCount(), 0);
    EXPECT_EQ(sprite->drawArea.min.x, 3.0f);
}

TEST_F(SpriteTest, CopiesAndPrivateAnimations)
{
    auto shared = picture(2, 40, 20);
    auto sprite = std::make_shared<BasicSprite>(shared);
    auto other = std::make_shared<BasicSprite>(shared);
    sprite->x = 5;
    sprite->scaleX = 3;
    sprite->colorAdd(1);
    // recenter puts the pivot at half of the 40 by 20 picture.
    sprite->recenter();
    EXPECT_EQ(sprite->pivotX, 20.0f);
    EXPECT_EQ(sprite->pivotY, 10.0f);

    // A clone shares the animation data but starts from the default position, scale and colour.
    auto copy = sprite->clone();
    EXPECT_EQ(copy->mAnimationData, shared);
    EXPECT_EQ(copy->x, 0.0f);
    EXPECT_EQ(copy->scaleX, 1.0f);
    EXPECT_FALSE(copy->colorTransform);

    // Asking for animationData gives the sprite its own copy the first time; edits to that copy
    // leave the shared data, and other, unchanged.
    auto own = sprite->animationData();
    EXPECT_TRUE(sprite->dataUnique);
    EXPECT_NE(own, shared);
    own->frames[0]->vertexs.set(0, 7);
    EXPECT_EQ(other->mAnimationData->frames[0]->vertexs.get(0), 0.0f);
    EXPECT_EQ(sprite->animationData(), own) << "a private copy is made once";
    // A clone is not marked unique, even when its source is.
    EXPECT_FALSE(sprite->clone()->dataUnique);
}

TEST_F(SpriteTest, TransformationsReportedToCallers)
{
    auto grandparent = std::make_shared<Layer>();
    auto parentLayer = std::make_shared<Layer>();
    grandparent->x = 100;
    parentLayer->x = 10;
    grandparent->addChild(parentLayer);
    auto sprite = quadrants();
    sprite->x = 1;
    sprite->pivotX = 2;
    sprite->offsetX = 3;
    parentLayer->addChild(sprite);
    const auto local = sprite->getTransformation();
    // 6 is x 1 plus pivotX 2 plus offsetX 3, in the x translation.
    EXPECT_EQ(local._20, 6.0f);
    const auto final = sprite->getFinalTransformation();
    EXPECT_EQ(final._20, 16.0f) << "the parent's own position enters, the grandparent's does not";

    // Removing the sprite through itself detaches it from the layer it was added to.
    sprite->removeFromParent();
    EXPECT_TRUE(parentLayer->mChildren.empty());
}

TEST_F(SpriteTest, UpdatesShowTheFrameTheTimelineReached)
{
    // Two frames over the two texels of a red-green texture, labelled "red" and "green".
    auto data = picture(addTexture(2, 1, {kRed, kGreen}), 8, 8);
    // The second frame is a copy of the first, so it has the same geometry; only the UVs differ,
    // each frame showing one half of the texture.
    auto second = data->frames[0]->clone();
    data->frames[0]->UVs = {0, 0, 0, 1, 0.5f, 0, 0.5f, 1};
    second->UVs = {0.5f, 0, 0.5f, 1, 1, 0, 1, 1};
    data->frames.push_back(second);
    data->labels = std::make_shared<com::gEngine::LabelList>(com::gEngine::LabelList{
        std::make_shared<com::gEngine::Label>("red", 0), std::make_shared<com::gEngine::Label>("green", 1)});
    auto sprite = std::make_shared<BasicSprite>(data);
    sprite->textureFilter = TextureFilter::PointFilter;
    EXPECT_EQ(sprite->timeline.labels, data->labels) << "the timeline shares the animation's labels";

    // Redraws on blue and reads the picture's centre, so each check shows the frame as it is drawn
    // now.
    const auto shown = [&]
    {
        clearBuffer(kha::Color(kha::Color::Blue));
        draw(*sprite);
        finish();
        return at(4, 4);
    };
    EXPECT_EQ(shown(), kRed);
    // Half a frame has passed: still frame 0.
    sprite->update(1.0 / 60);
    EXPECT_EQ(shown(), kRed);
    sprite->update(1.0 / 60);
    EXPECT_EQ(shown(), kGreen) << "a frame lasts 1/30 s";
    // Plays from the label "red", whose range is frame 0 alone.
    sprite->timeline.playAnimation("red");
    EXPECT_EQ(shown(), kRed);
    sprite->update(1.0 / 30);
    EXPECT_EQ(shown(), kRed) << "the range of one frame loops on itself";
}
