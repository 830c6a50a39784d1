/*
 * Tests how uploaded SWF shapes become GPU meshes. SwfUploader::addShape writes 7 floats per
 * vertex: position converted from twips to pixels and moved by a placement matrix, z 0, then
 * colour premultiplied by alpha, after the optional add and multiply terms and clamped to 0..1.
 * addIndex writes each piece's indices shifted by the vertices of the pieces before it, and both
 * functions refuse counts that do not match. The upload tests import authored movies through the
 * fixture, with and without baking, then check the meshes read back from the GPU, the rendered
 * pixels, and that data kept by code that ran the import cannot alter the registered movie.
 */
#include "swf/SwfGpuFixture.h"

#include "extraSwf/SwfUploader.h"
#include "extraSwf/display/Button.h"
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "kit/Errors.h"

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>

using namespace swfgpu;
using extraSwf::SwfUploader;
using extraSwf::swfDecoder::ColorType;
using extraSwf::swfDecoder::Frame;
using extraSwf::swfDecoder::PlaceType;
using extraSwf::swfDecoder::ShapeInfo;
using extraSwf::swfDecoder::SwfImporter;
using extraSwf::swfDecoder::format::ColorTerms;
using extraSwf::swfDecoder::format::MatrixRecord;
using extraSwf::swfDecoder::format::Rgba;

namespace
{

// One piece of the given vertices (twips) and colour.
ShapeInfo piece(std::vector<double> xy, ColorType color)
{
    // The coordinates come in x, y pairs, so n is the vertex count.
    const auto n = static_cast<int32_t>(xy.size() / 2);
    std::vector<int32_t> indices;
    // A fan from vertex 0: 4 vertices give 0,1,2 and 0,2,3; fewer than 3 vertices give no index.
    for (int32_t k = 0; k + 2 < n; ++k)
    {
        indices.insert(indices.end(), {0, k + 1, k + 2});
    }
    const auto count = static_cast<int32_t>(indices.size());
    // Shape id 1 with one piece: its vertex list, vertex count, index list, index count and
    // colour.
    return ShapeInfo(1, {std::move(xy)}, n, {std::move(indices)}, count, {color});
}

std::vector<float> written(const ShapeInfo& shape, const kha::math::FastMatrix3& matrix = {},
                           std::optional<ColorTerms> add = {}, std::optional<ColorTerms> mul = {})
{
    // Seven floats per vertex, filled with -1 so that any float left unwritten stands out.
    std::vector<float> data(static_cast<size_t>(shape.vertexCount) * 7, -1.0f);
    // Written from offset 0, the returned end must equal the whole buffer.
    EXPECT_EQ(static_cast<int32_t>(data.size()), SwfUploader::addShape(data, shape, 0, matrix, add, mul));
    return data;
}

// A red-to-blue gradient whose matrix has only the given scale and an x translation in twips.
ColorType gradient(std::optional<MatrixRecord::Scale> scale, int32_t tx = 0)
{
    MatrixRecord m;
    m.scale = scale;
    m.translate.x = tx;
    return ColorType(ColorType::Gradient{Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 255}, m});
}

} // namespace

TEST(SwfUploaderVertices, SolidColoursArePremultipliedAndSaturated)
{
    const struct
    {
        const char* name;
        Rgba color;
        std::optional<ColorTerms> add;
        std::optional<ColorTerms> mul;
        std::array<float, 4> expected;
    } cases[] = {
        {"opaque red", {255, 0, 0, 255}, {}, {}, {1, 0, 0, 1}},
        {"half alpha multiplies every channel", {255, 255, 0, 128}, {}, {}, {128 / 255.f, 128 / 255.f, 0, 128 / 255.f}},
        {"add 255 on red clamps",
         {255, 0, 0, 255},
         ColorTerms{255, 0, 0, 0},
         ColorTerms{256, 256, 256, 256},
         {1, 0, 0, 1}},
        {"multiply halves green", {0, 200, 0, 255}, {}, ColorTerms{256, 128, 256, 256}, {0, 100 / 255.f, 0, 1}},
        {"negative add clamps at 0", {10, 0, 0, 255}, ColorTerms{-50, 0, 0, 0}, {}, {0, 0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The twip vertices (0,0), (200,0) and (0,400) become 10 and 20 pixels at floats 7 (vertex
        // 1's x) and 15 (vertex 2's y).
        const auto data =
            written(piece({0, 0, 200, 0, 0, 400}, ColorType(ColorType::Solid{c.color})), {}, c.add, c.mul);
        EXPECT_FLOAT_EQ(10, data[7]) << "x in pixels";
        EXPECT_FLOAT_EQ(20, data[15]) << "y in pixels";
        // z of vertex 0.
        EXPECT_FLOAT_EQ(0, data[2]);
        for (size_t k = 0; k < 4; ++k)
        {
            // Floats 3 to 6 are red, green, blue and alpha. For half alpha, 255 × 128/255 / 255
            // gives 128/255; for the halved green, 200 × 128 / 256 = 100; for the negative add, 10
            // - 50 clamps to 0.
            EXPECT_NEAR(c.expected[k], data[3 + k], 1e-6) << "channel " << k;
        }
    }
}

TEST(SwfUploaderVertices, GradientPositionIsClampedAndSingularMatricesGiveTheMeanColour)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Red at the gradient's left end, blue at its right; the vertex x in twips.
    const struct
    {
        const char* name;
        ColorType color;
        double x;
        float red;
    } cases[] = {
        {"at the origin: the mean", gradient({}), 0, 0.5f},
        {"a quarter along", gradient({}), 8192, 0.25f},
        {"outside the square: the end colour", gradient({}), 40000, 0.0f},
        {"before the square: the start colour", gradient({}), -40000, 1.0f},
        {"translated origin", gradient({}, 1000), 1000, 0.5f},
        {"zero scale: singular", gradient(MatrixRecord::Scale{0, 0}), 5000, 0.5f},
        {"tiny scale: inverted in double", gradient(MatrixRecord::Scale{0.0005, 0.0005}), 4.096, 0.25f},
        {"tiny scale, far point clamped", gradient(MatrixRecord::Scale{0.0005, 0.0005}), 100, 0.0f},
        {"not finite", gradient(MatrixRecord::Scale{nan, 1}), 100, 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Vertex 0 sits at x; the tiny triangle keeps the other vertices beside it.
        const auto data = written(piece({c.x, 0, c.x, 20, c.x + 0.001, 0}, c.color));
        // Without scale the gradient runs from -16384 to 16384 twips, so x 8192 is three quarters
        // along and red is 0.25. Scale 0.0005 maps x 4.096 to the same 8192.
        EXPECT_NEAR(c.red, data[3], 1e-4);
        // Blue is the complement of red, as the gradient blends only the two end colours.
        EXPECT_NEAR(1.0f - c.red, data[5], 1e-4);
        EXPECT_FLOAT_EQ(1, data[6]);
    }
}

TEST(SwfUploaderVertices, EachPieceHasItsOwnColourWhereColoursRepeatOrAlternate)
{
    const ColorType red(ColorType::Solid{Rgba{255, 0, 0, 255}});
    const ColorType blue(ColorType::Solid{Rgba{0, 0, 255, 255}});
    // Pieces of one vertex each: red, red, the gradient at its blue end, red, blue, red.
    const std::vector<ColorType> colors = {red, red, gradient({}), red, blue, red};
    const std::vector<double> x = {0, 0, 40000, 0, 0, 0};
    std::vector<std::vector<double>> vertexs;
    for (const double px : x)
    {
        vertexs.push_back({px, 0});
    }
    // Six pieces of one vertex each, no indices, and one colour per piece.
    const ShapeInfo shape(1, vertexs, 6, std::vector<std::vector<int32_t>>(6), 0, colors);
    // Vertex 2 lies at 40000 twips, past the gradient's end, so it takes the end's blue.
    const auto data = written(shape);
    const std::vector<std::array<float, 4>> expected = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1},
                                                        {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    for (size_t v = 0; v < expected.size(); ++v)
    {
        EXPECT_EQ(expected[v],
                  (std::array<float, 4>{data[7 * v + 3], data[7 * v + 4], data[7 * v + 5], data[7 * v + 6]}))
            << "vertex " << v;
    }
}

TEST(SwfUploaderVertices, PlacementMatrixMovesPositions)
{
    // A twip vertex (20,40) is (1,2) in pixels, scaled to (2,6) and moved to (7,13); likewise x 40
    // gives 9 and y 80 gives 19.
    const auto m = kha::math::FastMatrix3::translation(5, 7).multmat(kha::math::FastMatrix3::scale(2, 3));
    const auto data = written(piece({20, 40, 40, 40, 20, 80}, ColorType(ColorType::Solid{})), m);
    EXPECT_FLOAT_EQ(7, data[0]);
    EXPECT_FLOAT_EQ(13, data[1]);
    EXPECT_FLOAT_EQ(9, data[7]);
    EXPECT_FLOAT_EQ(19, data[15]);
}

TEST(SwfUploaderIndices, PiecesAreRebasedAndBadCountsAreRefused)
{
    const ColorType solid(ColorType::Solid{});
    // Shape 4 has a triangle of 3 vertices and a square of 4, so 7 vertices and 9 indices.
    ShapeInfo shape(4, {{0, 0, 1, 0, 0, 1}, {0, 0, 1, 0, 1, 1, 0, 1}}, 7, {{0, 1, 2}, {0, 1, 2, 0, 2, 3}}, 9,
                    {solid, solid});
    std::vector<uint32_t> indices(9);
    // The square's indices are shifted by the triangle's 3 vertices, and the return is the vertex
    // total, 7.
    EXPECT_EQ(7, SwfUploader::addIndex(indices, shape, 0, 0));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}), indices);

    ShapeInfo outside = shape;
    // Index 4 lies past the square's 4 vertices.
    outside.indexes[1][3] = 4;
    EXPECT_EQ("swf shape 4 has an index outside its mesh",
              kit::errorOf([&] { SwfUploader::addIndex(indices, outside, 0, 0); }));
    // With 1 as the third argument the same shape is refused with the same message.
    EXPECT_EQ("swf shape 4 has an index outside its mesh",
              kit::errorOf([&] { SwfUploader::addIndex(indices, shape, 1, 0); }));
    ShapeInfo small = shape;
    // A declared count of 6 vertices is below the 7 the pieces hold.
    small.vertexCount = 6;
    std::vector<float> vertices(7 * 7);
    EXPECT_EQ("swf shape 4 has more vertices than its buffer",
              kit::errorOf([&] { SwfUploader::addShape(vertices, small, 0, {}, {}, {}); }));
    // Starting at vertex 7 of a 7-vertex buffer leaves no room for the shape.
    EXPECT_EQ("swf shape 4 has more vertices than its buffer",
              kit::errorOf([&] { SwfUploader::addShape(vertices, shape, 7, {}, {}, {}); }));
    ShapeInfo unaligned = shape;
    // One colour fewer than the pieces.
    unaligned.colors.pop_back();
    EXPECT_EQ("swf shape 4 has unaligned mesh pieces",
              kit::errorOf([&] { SwfUploader::addShape(vertices, unaligned, 0, {}, {}, {}); }));
}

namespace
{

// Frame 0 and 1: shape 1 at depth 1, clip 5 at depth 2, shape 2 at depth 3 with a colour transform (green
// halved, 51 added to red), and a button 8 at depth 4 whose up state shows shape 3 and whose hit area is
// shape 3. Shape 4 has no vertices.
authoring::Movie bakeable()
{
    authoring::Movie movie;
    movie.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 0, 0)));
    movie.defineShape(2, rectShape(0, 0, 10, 10, rgba(0, 255, 0)));
    movie.defineShape(3, rectShape(0, 0, 10, 10, rgba(0, 0, 255)));
    movie.defineShape(4, authoring::Shape());
    authoring::Timeline clip;
    clip.place(1, 1, authoring::Matrix::translate(0, 0)).showFrame();
    movie.defineSprite(5, clip);
    authoring::ButtonRecord up;
    up.up = up.over = up.down = up.hit = true;
    up.id = 3;
    movie.defineButton(8, {up});
    movie.main()
        .place(1, 1, authoring::Matrix::translate(10, 0))
        .place(2, 5, authoring::Matrix::translate(0, 0), "clip")
        .place(
            3, 2, authoring::Matrix::translate(30, 0), {},
            authoring::ColorTransform{std::array<int32_t, 4>{256, 128, 256, 256}, std::array<int32_t, 4>{51, 0, 0, 0}})
        .place(4, 8, authoring::Matrix::translate(50, 0))
        .showFrame()
        .showFrame();
    return movie;
}

// Every vertex from first to last (exclusive) lies on the corners of the 10 by 10 square at (x, 0) and has
// the colour (premultiplied red, green, blue, then alpha).
void expectSquare(std::span<const float> vertices, size_t first, size_t last, float x, std::array<float, 4> colour)
{
    // The range must fit inside the buffer before any vertex is read.
    ASSERT_LE(last * 7, vertices.size());
    for (size_t v = first; v < last; ++v)
    {
        SCOPED_TRACE("vertex " + std::to_string(v));
        const float* p = vertices.data() + v * 7;
        // Exact comparison, since the corners fall on whole pixels.
        EXPECT_TRUE(p[0] == x || p[0] == x + 10) << p[0];
        EXPECT_TRUE(p[1] == 0 || p[1] == 10) << p[1];
        EXPECT_EQ(0, p[2]);
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(colour[k], p[3 + k]) << "channel " << k;
        }
    }
}

} // namespace

using SwfUpload = SwfGpuTest;

TEST_F(SwfUpload, NormalUploadGivesOneMeshPerShapeAndKeepsHitBounds)
{
    load("m", bakeable());
    const auto data = SwfDB::get_i()->getData("m");
    // The authored movie sets no rate; the registry keeps 30 frames per second × 256.
    EXPECT_EQ(30 * 256, data->frameRate);
    const std::array<float, 4> colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int32_t id : {1, 2, 3})
    {
        SCOPED_TRACE(id);
        const auto shape = data->getShape(id);
        ASSERT_NE(nullptr, shape);
        EXPECT_EQ(0, shape->bounds.min.x);
        EXPECT_EQ(10, shape->bounds.max.y);
        // Once filled, the buffers keep no CPU copy, so the check below reads the vertices back
        // from the GPU.
        EXPECT_EQ(0u, shape->vertexBuffer->cpuBytes()) << "filled once, the buffers keep no CPU copy";
        EXPECT_EQ(0u, shape->indexBuffer->cpuBytes());
        // Read back from the GPU: the shape's own square and colour, untransformed.
        const auto vertices = shape->vertexBuffer->lock();
        expectSquare(vertices, 0, static_cast<size_t>(shape->vertexBuffer->count()), 0, colours[id - 1]);
    }
    // Shape 4 has no vertices and so gets no mesh.
    EXPECT_EQ(nullptr, data->getShape(4)) << "no vertices, no mesh";
    const auto hit = data->getHitShape(3);
    ASSERT_NE(nullptr, hit);
    // The upload releases the hit shape's vertex lists but keeps its bounds.
    EXPECT_TRUE(hit->vertexs.empty()) << "the upload released the lists";
    // Bounds are in twips: 10 pixels × 20 = 200.
    EXPECT_EQ(200, hit->bounds.right);
}

TEST_F(SwfUpload, BakeMergesEachFrameButLeavesClipsAndButtonsBehind)
{
    load("m", bakeable(), true);
    const auto data = SwfDB::get_i()->getData("m");
    const auto& frames = data->getSprite(-1)->frames;
    ASSERT_EQ(2u, frames.size());
    for (size_t f = 0; f < frames.size(); ++f)
    {
        SCOPED_TRACE(f);
        const auto& items = frames[f]->shapeProxys;
        // Each frame holds the merged shape at depth 0, then the clip and the button, which are
        // not merged.
        ASSERT_EQ(3u, items.size());
        EXPECT_EQ(PlaceType::Shape, items[0]->type);
        EXPECT_EQ(0, items[0]->depth);
        EXPECT_EQ(PlaceType::Sprite, items[1]->type);
        EXPECT_EQ(PlaceType::Button, items[2]->type);
    }
    // Main timeline frames first, then the clip's frame; the button is not baked.
    EXPECT_EQ(-1, frames[0]->shapeProxys[0]->id);
    // Baked ids count down from -1 in bake order: the main timeline's two frames, then clip 5's
    // frame as -3.
    EXPECT_EQ(-2, frames[1]->shapeProxys[0]->id);
    EXPECT_EQ(-3, data->getSprite(5)->frames[0]->shapeProxys[0]->id);
    // Shapes merged into baked meshes lose their own meshes.
    EXPECT_EQ(nullptr, data->getShape(1));
    EXPECT_EQ(nullptr, data->getShape(2));
    ASSERT_NE(nullptr, data->getShape(3)) << "the button's shape keeps its own mesh";
    // The button's records are kept as sprite 8, still pointing at shape 3.
    EXPECT_EQ(3, data->getSprite(8)->frames[0]->shapeProxys[0]->id);
    EXPECT_NE(nullptr, data->getHitShape(3));

    const auto baked = data->getShape(-1);
    // The bake covers only shape 1 at 10..20 and shape 2 at 30..40; the clip's and the button's
    // squares are not part of it.
    EXPECT_FLOAT_EQ(10, baked->bounds.min.x);
    EXPECT_FLOAT_EQ(40, baked->bounds.max.x);
    EXPECT_EQ(0u, baked->vertexBuffer->cpuBytes());
    // Each shape's vertices carry its placement, and the second its colour transform: red 51 / 255, green
    // 255 × 128 / 256 / 255.
    const auto vertices = baked->vertexBuffer->lock();
    // Both squares have the same vertex count, so the halves separate them.
    const auto half = static_cast<size_t>(baked->vertexBuffer->count() / 2);
    expectSquare(vertices, 0, half, 10, {1, 0, 0, 1});
    // Red is 51 / 255 = 0.2, and green is 255 × 128 / 256 / 255 = 0.5.
    expectSquare(vertices, half, 2 * half, 30, {0.2f, 0.5f, 0, 1});

    auto clip = show("m");
    // Three draw calls: the baked frame, the clip's baked frame and the button's shape.
    EXPECT_EQ(3, renderStage()) << "the baked frame, the clip's baked frame, the button's shape";
    EXPECT_EQ(kRed, at(15, 5));
    const kit::Rgba transformed = at(35, 5);
    EXPECT_EQ(51, transformed.r);
    // 255 × 128 / 256 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(127.5, transformed.g, 0.5);
    EXPECT_EQ(0, transformed.b);
    EXPECT_EQ(kBlue, at(55, 5));
    // The clip is placed at the origin, so its square covers x 0..10.
    EXPECT_EQ(kRed, at(5, 5)) << "the child clip";
}

TEST_F(SwfUpload, BakeGivesAFrameWithoutVerticesAnEmptyMeshOfItsOwn)
{
    // Frame 0 shows shape 1; frame 1 shows nothing; frame 2 only shape 4, which has no vertices.
    authoring::Movie movie = bakeable();
    authoring::Timeline main;
    main.place(1, 1, authoring::Matrix::translate(10, 0)).showFrame();
    main.remove(1).showFrame();
    main.place(1, 4, authoring::Matrix::translate(0, 0)).showFrame();
    movie.main() = main;
    load("m", movie, true);
    const auto data = SwfDB::get_i()->getData("m");
    const auto& frames = data->getSprite(-1)->frames;
    ASSERT_EQ(3u, frames.size());
    for (int32_t f = 0; f < 3; ++f)
    {
        SCOPED_TRACE(f);
        const auto& items = frames[static_cast<size_t>(f)]->shapeProxys;
        ASSERT_EQ(1u, items.size());
        // Every frame gets its own baked id, even when it draws nothing.
        EXPECT_EQ(-(f + 1), items[0]->id) << "one baked id per frame";
        const auto mesh = data->getShape(items[0]->id);
        ASSERT_NE(nullptr, mesh);
        // Only frame 0 holds a square: 4 vertices and 6 indices.
        EXPECT_EQ(f == 0 ? 4 : 0, mesh->vertexBuffer->count());
        EXPECT_EQ(f == 0 ? 6 : 0, mesh->indexBuffer->count());
    }
    // Frame 1's mesh has infinite bounds, which mark it as empty.
    EXPECT_TRUE(std::isinf(data->getShape(-2)->bounds.min.x)) << "an empty frame has empty bounds";

    auto clip = show("m");
    EXPECT_EQ(1, renderStage());
    EXPECT_EQ(kRed, at(15, 5));
    // One thirtieth of a second at 30 frames per second advances the clip to frame 1.
    clip->update(1.0 / 30);
    EXPECT_EQ(1, renderStage()) << "the empty mesh is one draw of nothing";
    // Frame 1 still costs one draw call but covers nothing, so the black ground shows.
    EXPECT_EQ(kBlack, at(15, 5));
}

TEST_F(SwfUpload, UploadWithoutCompletionCallbackRaisesAfterRegistering)
{
    extraSwf::SwfUploader uploader;
    const std::vector<uint8_t> bytes = bakeable().bytes();
    // The error comes after the movie has been registered, as the next check shows.
    EXPECT_EQ("swf m was uploaded without a completion callback",
              kit::errorOf([&] { uploader.upload(bytes, "m", nullptr, 4.0, 0.1, false); }));
    EXPECT_NE(nullptr, SwfDB::get_i()->getData("m")->getShape(1));
}

// A program may run the import itself and register its movie through the uploader. The movie takes the timelines'
// frames and the hit shapes over, and copies what the program kept of them: whatever the program then writes through
// what it holds of the import changes nothing that the movie's clips and buttons read.
TEST_F(SwfUpload, TheCodeThatRanAnImportHoldsNothingWritableOfTheMovieItRegistered)
{
    // Twelve clips of a 10 by 10 red square, 20 pixels apart, and the square's button at (0, 100), its hit area.
    authoring::Movie movie = bakeable();
    // The main timeline is replaced; the shapes, clip 5 and button 8 remain defined.
    movie.main() = authoring::Timeline();
    for (int32_t depth = 1; depth <= 12; ++depth)
    {
        movie.main().place(depth, 5, authoring::Matrix::translate(20.0 * (depth - 1), 0));
    }
    movie.main().place(13, 8, authoring::Matrix::translate(0, 100), "button").showFrame();
    const std::vector<uint8_t> bytes = movie.bytes();
    for (const bool keeps : {false, true})
    {
        SCOPED_TRACE(keeps ? "it keeps a frame and a hit shape from before" : "it keeps nothing from before");
        SwfUploader uploader;
        uploader.name = "m";
        uploader.finish = [] {};
        SwfImporter importer;
        // Raw pointers to the imported frames, used only to compare identities after registration.
        std::vector<const Frame*> imported;
        std::shared_ptr<Frame> keptFrame;
        std::shared_ptr<ShapeInfo> keptHitShape;
        importer.decode(
            bytes, 4.0, 0.1,
            [&](SwfImporter& finished)
            {
                for (const auto& frame : finished.getSprite(-1)->frames)
                {
                    imported.push_back(frame.get());
                }
                if (keeps)
                {
                    // Holding shared pointers makes the frame and the hit shape shared with the
                    // test, which decides between copy and take.
                    keptFrame = finished.getSprite(-1)->frames.at(0);
                    keptHitShape = finished.shapesHit.at(0);
                }
                // Registers the finished import under the uploader's name, here "m".
                uploader.onFinish(finished);
            },
            [&](const std::shared_ptr<ShapeInfo>& shape) { uploader.uploadShape(shape); });

        const auto& registered = SwfDB::get_i()->getData("m")->getSprite(-1)->frames;
        ASSERT_EQ(1u, registered.size());
        // A frame that the test still holds is copied; otherwise the registry takes the same
        // object.
        EXPECT_EQ(keeps, registered[0].get() != imported.at(0)) << "a frame held elsewhere is copied, else taken";
        auto clip = show("m");
        ASSERT_EQ(13, clip->totalChildren());
        for (const auto& sprite : importer.sprites)
        {
            // After registering, the importer keeps no frame of any symbol and no hit shape.
            EXPECT_TRUE(sprite->frames.empty()) << "symbol " << sprite->id << " keeps no frame";
        }
        EXPECT_TRUE(importer.shapesHit.empty());
        for (const auto& frame : importer.getSprite(-1)->frames)
        {
            // Writes through what the importer still holds; none of them may reach the movie.
            frame->shapeProxys.clear();
        }
        if (keeps)
        {
            keptFrame->shapeProxys.clear();
            // Emptying the kept hit shape's bounds must not shrink the button's registered hit
            // area.
            keptHitShape->bounds = {};
        }

        clip->update(1.0 / 30);
        // Advancing a frame rebuilds from the registered frames, which still hold 13 children.
        EXPECT_EQ(13, clip->totalChildren());
        EXPECT_EQ(13, renderStage()) << "twelve squares and the button";
        // The twelfth square is placed at x 220 and covers 220..230.
        EXPECT_EQ(kRed, at(225, 5)) << "the last square";
        com::helpers::MinMax area;
        clip->getMovieClipAt(11)->getDrawArea(area);
        EXPECT_EQ(220, area.min.x) << "the last child's area";
        const auto& input = com::framework::utils::Input::i;
        input->screenScale.setTo(1, 1);
        // The point (5,105) lies inside the button's square at (0,100), which is also its hit
        // area.
        input->mMousePosition.setTo(5, 105);
        renderStage();
        const auto button = std::dynamic_pointer_cast<extraSwf::display::Button>(clip->getMovieClip("button"));
        ASSERT_NE(nullptr, button);
        // Frame 1 of the button's timeline, the state shown while the mouse is over it.
        EXPECT_EQ(1, button->timeline.currentFrame) << "the mouse is over its hit area";
        // Clears "m" and removes the clip so that the next pass can register the same name again.
        SwfDB::i->clear();
        root->remove(clip.get());
    }
}
