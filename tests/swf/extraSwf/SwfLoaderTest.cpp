#include "swf/SwfGpuFixture.h"

#include "authoring/Path.h"
#include "authoring/Shape.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/swfDecoder/ClipExpansion.h"
#include "extraSwf/swfDecoder/ImportBudget.h"
#include "kha/Assets.h"
#include "kit/Errors.h"
#include "kit/TempFolder.h"
#include "lang/Error.h"
#include "lang/Text.h"
#include "swf/SwfBytes.h"

#include <fstream>

using namespace swfgpu;
using extraSwf::SwfLoader;

namespace
{

class SwfLoading : public SwfGpuTest
{
protected:
    void SetUp() override
    {
        SwfGpuTest::SetUp();
        kha::Assets::reset();
        authoring::Movie movie;
        movie.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 0, 0)));
        movie.main().place(1, 1, authoring::Matrix::translate(0, 0)).showFrame();
        const auto bytes = movie.bytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        kha::Assets::blobs.add(kha::AssetDescription{"probe_swf", {path}, "blob"});
        kha::Assets::blobs.add(kha::AssetDescription{"lost_swf", {"lost-movie.swf"}, "blob"});
    }

    void TearDown() override
    {
        kha::Assets::reset();
        SwfGpuTest::TearDown();
    }

    // Writes the movie, declares it as name and loads it; the error of the load, or "no error".
    std::string loadError(const std::string& name, const swftest::Bytes& file, bool bake)
    {
        const std::string written = (folder / (name + ".swf")).string();
        std::ofstream(written, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        kha::Assets::blobs.add(kha::AssetDescription{name, {written}, "blob"});
        try
        {
            SwfLoader(name, 2.0, 0.1, bake).load([] {});
        }
        catch (const lang::Error& error)
        {
            return error.what();
        }
        return "no error";
    }

    // Files of this process's own, since tests run side by side from the same working folder.
    kit::TempFolder folder{"zv-swf-loader"};
    std::string path = (folder / "probe.swf").string();
};

} // namespace

TEST_F(SwfLoading, DefaultsAreTheImportersDefaults)
{
    const SwfLoader loader("cangre_swf");
    EXPECT_EQ("cangre_swf", loader.name);
    EXPECT_EQ(4.0, loader.optimize);
    EXPECT_EQ(0.1, loader.scale);
    EXPECT_FALSE(loader.bake);
}

TEST_F(SwfLoading, LoadRegistersReportsOnceThenReleasesTheBytes)
{
    SwfLoader loader("probe_swf", 2.0);
    int32_t reports = 0;
    bool loadedWhenReported = false;
    loader.load(
        [&]
        {
            ++reports;
            loadedWhenReported = kha::Assets::blobs.get("probe_swf") != nullptr;
        });
    EXPECT_EQ(1, reports);
    EXPECT_TRUE(loadedWhenReported) << "the bytes go after the report";
    EXPECT_EQ(nullptr, kha::Assets::blobs.get("probe_swf"));
    EXPECT_NE(nullptr, SwfDB::get_i()->getData("probe_swf")->getShape(1));
    loader.unload();
    EXPECT_NO_THROW(SwfDB::get_i()->getData("probe_swf")) << "unload leaves the movie to the registry";
}

TEST_F(SwfLoading, MissingMovieIsAnErrorNamingIt)
{
    SwfLoader lost("lost_swf");
    const std::string error = kit::errorOf([&] { lost.load([] {}); });
    EXPECT_NE(std::string::npos, error.find("lost-movie.swf")) << error;
    SwfLoader unknown("nowhere_swf");
    EXPECT_NE(std::string::npos, kit::errorOf([&] { unknown.load([] {}); }).find("nowhere_swf"));
    EXPECT_TRUE(SwfDB::get_i()->animations.empty());
}

TEST_F(SwfLoading, ImportErrorsNameTheMovieAndNothingIsReported)
{
    const std::string broken = (folder / "broken.swf").string();
    std::ofstream(broken, std::ios::binary) << "FWS";
    kha::Assets::blobs.add(kha::AssetDescription{"broken_swf", {broken}, "blob"});
    SwfLoader loader("broken_swf");
    bool reported = false;
    const std::string error = kit::errorOf([&] { loader.load([&] { reported = true; }); });
    EXPECT_EQ(0u, error.find("SWF movie broken_swf: ")) << error;
    EXPECT_FALSE(reported);

    // An error of the caller's own report is not put on the movie.
    SwfLoader probe("probe_swf");
    const std::string own = kit::errorOf([&] { probe.load([] { throw lang::Error("the caller's"); }); });
    EXPECT_EQ("the caller's", own);
}

namespace
{

using swftest::Bytes;
using Cost = extraSwf::swfDecoder::ImportBudget::Cost;

Bytes repeated(const Bytes& part, std::size_t times)
{
    Bytes out;
    for (std::size_t i = 0; i < times; ++i)
    {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A DefineShape3 of 65,535 solid fill styles and no edges: some megabytes for 330 KB, which compress to little.
Bytes manyFillStyles(int32_t id)
{
    swftest::BitWriter w;
    w.u16(static_cast<uint32_t>(id));
    swftest::rect(w, 0, 20, 0, 20);
    w.u8(0xFF).u16(0xFFFF).raw(repeated({0x00, 1, 2, 3, 255}, 0xFFFF)).u8(0).u8(0).u8(0);
    return swftest::tag(32, w.bytes(), true);
}

// Ascending placements of one shape at depths first to last.
Bytes placements(int32_t first, int32_t last, std::optional<int32_t> character)
{
    Bytes out;
    for (int32_t depth = first; depth <= last; ++depth)
    {
        const Bytes one = swftest::placeObject2(depth, character, swftest::Matrix{});
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

// An ignored tag of bytes that do not compress, so that a compressed movie grows by about their count.
Bytes padding(std::size_t bytes)
{
    Bytes noise(bytes);
    uint32_t state = 12345;
    for (uint8_t& b : noise)
    {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 24);
    }
    return swftest::tag(77, noise, true);
}

// A sprite of one frame holding the given control tags.
Bytes spriteOf(int32_t id, std::initializer_list<Bytes> placed)
{
    return swftest::defineSprite(id, 1, {swftest::concat(placed), swftest::showFrame()});
}

Bytes placedByMain(int32_t character)
{
    return swftest::concat({swftest::placeObject2(1, character, std::nullopt), swftest::showFrame()});
}

// A square (shape 1) in clip 2; clips 3 to levels + 2 each place the one before at depths 1 and 2; the main
// timeline places the last, which holds 2^levels squares.
Bytes doubling(int32_t levels)
{
    using namespace swftest;
    Bytes out = concat({defineRectShape(1, 0, 0, 100, 100), spriteOf(2, {placeObject2(1, 1, std::nullopt)})});
    for (int32_t id = 3; id <= levels + 2; ++id)
    {
        const Bytes sprite =
            spriteOf(id, {placeObject2(1, id - 1, std::nullopt), placeObject2(2, id - 1, std::nullopt)});
        out.insert(out.end(), sprite.begin(), sprite.end());
    }
    return concat({out, placedByMain(levels + 2)});
}

// Shape 1 a square, clips 2 to levels + 1 each placing the one before, each defined after the one it places.
Bytes clipsInChain(int32_t levels)
{
    using namespace swftest;
    Bytes out = concat({defineRectShape(1, 0, 0, 100, 100)});
    for (int32_t id = 2; id <= levels + 1; ++id)
    {
        const Bytes sprite = spriteOf(id, {placeObject2(1, id - 1, std::nullopt)});
        out.insert(out.end(), sprite.begin(), sprite.end());
    }
    return out;
}

// The chain placed by the main timeline, which is counted first: counting walks the chain from its outermost clip.
Bytes chain(int32_t levels)
{
    return swftest::concat({clipsInChain(levels), placedByMain(levels + 1)});
}

Bytes shapeTag(const authoring::Shape& shape)
{
    return swftest::tag(shape.tagCode(), shape.tagBody(1), true);
}

// Edges of length back and forth, each one step further on, across (in x) or down (in y), from start; pixels.
std::vector<authoring::Point> zigzag(int32_t edges, double length, double step, bool across, authoring::Point start)
{
    std::vector<authoring::Point> points;
    for (int32_t i = 0; i < edges; ++i)
    {
        const double from = i % 2 == 0 ? 0.0 : length;
        for (const double along : {from, length - from})
        {
            points.push_back(across ? authoring::Point{start.x + along, start.y + i * step}
                                    : authoring::Point{start.x + i * step, start.y + along});
        }
    }
    return points;
}

// A fill of 130 lines across and 130 down, each set drawn as one contour: 16,900 crossings.
Bytes crossingGrid()
{
    authoring::Path grid = authoring::Path::polygon(zigzag(130, 2000, 10, true, {0, 0}));
    grid.append(authoring::Path::polygon(zigzag(130, 2000, 10, false, {5, -5})));
    authoring::Shape shape;
    shape.fill(grid, rgba(200, 10, 20));
    return shapeTag(shape);
}

// A fill of one contour of 3,000 long edges back and forth, half a pixel apart: the tessellator steps over the
// contour at each of its 1,500 turns in x, some 20 million steps.
Bytes meander()
{
    authoring::Shape shape;
    shape.fill(authoring::Path::polygon(zigzag(3000, 3000, 0.5, true, {0, 0})), rgba(200, 10, 20));
    return shapeTag(shape);
}

// A line of 105 straight curves back and forth, each flattened to the most points a curve may have: 1,050,105
// points, which simplify to the line's two ends.
Bytes longCurves()
{
    authoring::Path line;
    line.moveTo({0, 0});
    for (int32_t i = 0; i < 105; ++i)
    {
        line.quadTo({2500, 0}, {i % 2 == 0 ? 5000.0 : 0.0, 0});
    }
    authoring::Shape shape;
    shape.stroke(line, 1, rgba(0, 0, 0));
    return shapeTag(shape);
}

// A fill whose top is a saw of 132,000 teeth, 2 pixels high, that simplification keeps.
Bytes sawFill()
{
    authoring::Path saw;
    saw.moveTo({0, 0});
    for (int32_t i = 1; i <= 132000; ++i)
    {
        saw.lineTo({static_cast<double>(i), (i % 2) * 2.0});
    }
    for (int32_t x = 132000; x >= 0; x -= 3000)
    {
        saw.lineTo({static_cast<double>(x), 100});
    }
    authoring::Shape shape;
    shape.fill(saw, rgba(200, 10, 20));
    return shapeTag(shape);
}

struct Refusal
{
    const char* name;
    Bytes tags;
    Cost cost;
    bool bake;
    // Started 64 KiB that the same tags need to import.
    std::size_t grants;
};

std::vector<Refusal> refusals()
{
    using namespace swftest;
    Bytes descending;
    Bytes emptyDepths;
    for (int32_t depth = 6000; depth >= 1; --depth)
    {
        const Bytes place = placeObject2(depth, 1, std::nullopt);
        const Bytes modify = placeObject2(depth, std::nullopt, swftest::Matrix{});
        descending.insert(descending.end(), place.begin(), place.end());
        emptyDepths.insert(emptyDepths.end(), modify.begin(), modify.end());
    }
    const Bytes box = defineRectShape(1, 0, 0, 100, 100);
    return {
        {"tags", repeated(showFrame(), 40000), Cost::Tags, false, 2},
        {"instances", concat({placements(1, 2000, 1), repeated(showFrame(), 300)}), Cost::PlacedInstances, false, 2},
        {"placements", descending, Cost::DisplayListWork, false, 3},
        {"modifies at empty depths", emptyDepths, Cost::DisplayListWork, false, 3},
        {"memory", repeated(concat({manyFillStyles(1), manyFillStyles(2)}), 3), Cost::Memory, false, 2},
        // 500 boxes of 4 vertices each in 600 frames: 1.2 million vertices.
        {"baked vertices", concat({box, placements(1, 500, 1), repeated(showFrame(), 600)}), Cost::BakedVertices, true,
         2},
        // 8,192 squares: the clips and items of its 14 levels come to 40,957.
        {"expanded instances", doubling(13), Cost::ExpandedInstances, false, 1},
        // 8,000 empty pieces, placed 16 times, in 132 frames: 16.9 million pieces walked, and no vertex.
        {"baked pieces", concat({defineEmptyPiecesShape(1, 8000), placements(1, 16, 1), repeated(showFrame(), 132)}),
         Cost::BakedPieces, true, 1},
        {"crossings", crossingGrid(), Cost::EdgeCrossings, false, 1},
        {"sweep steps", meander(), Cost::SweepSteps, false, 1},
        {"flattened points", longCurves(), Cost::FlattenedPoints, false, 1},
        {"mesh points", sawFill(), Cost::MeshPoints, false, 1},
    };
}

} // namespace

TEST_F(SwfLoading, FilesThatWouldCostPastTheirAllowanceAreRefusedNamingTheMovieAndTheLimit)
{
    for (const Refusal& c : refusals())
    {
        SCOPED_TRACE(c.name);
        const Bytes file = swftest::movie(c.tags, true);
        ASSERT_LT(file.size(), 64u * 1024u);
        const extraSwf::swfDecoder::ImportBudget budget(file.size());
        const std::string limit = lang::cat("more than ", budget.limit(c.cost), " ", budget.nameOf(c.cost));
        const std::string error = loadError("small_swf", file, c.bake);
        EXPECT_EQ(0u, error.find("SWF movie small_swf: ")) << error;
        EXPECT_NE(std::string::npos, error.find(limit)) << error;
    }
}

TEST_F(SwfLoading, TheAllowanceGrowsWithTheFile)
{
    for (const Refusal& c : refusals())
    {
        SCOPED_TRACE(c.name);
        EXPECT_NE("no error", loadError("small_swf", swftest::movie(c.tags, true), c.bake));
        const Bytes padded = swftest::movie(swftest::concat({padding(c.grants * 64 * 1024), c.tags}), true);
        EXPECT_EQ("no error", loadError("large_swf", padded, c.bake));
        SwfDB::get_i()->clear();
    }
}

namespace
{

// Movies some clip of which contains itself or nests too deep, with what the error names; the bound itself loads.
struct Unplayable
{
    const char* name;
    Bytes tags;
    std::string error;
};

std::vector<Unplayable> unplayables()
{
    using namespace swftest;
    const int32_t bound = extraSwf::swfDecoder::ClipExpansion::maxNesting;
    const Bytes square = defineRectShape(9, 0, 0, 100, 100);
    return {
        {"a clip that places itself", concat({spriteOf(1, {placeObject2(1, 1, std::nullopt)}), placedByMain(1)}),
         "clip 1 contains itself: clip 1 > clip 1"},
        {"two clips that place each other",
         concat({spriteOf(1, {placeObject2(1, 2, std::nullopt)}), spriteOf(2, {placeObject2(1, 1, std::nullopt)})}),
         "clip 1 contains itself: clip 1 > clip 2 > clip 1"},
        {"a clip placed by a button's hit state only",
         concat({spriteOf(1, {placeObject2(1, 2, std::nullopt)}), defineButton2(2, {{0x08, 1, 1}})}),
         "clip 1 contains itself: clip 1 > button 2 > clip 1"},
        {"a cycle in a later frame",
         concat(
             {square,
              defineSprite(
                  1, 2, {placeObject2(1, 9, std::nullopt), showFrame(), placeObject2(2, 3, std::nullopt), showFrame()}),
              spriteOf(3, {placeObject2(1, 1, std::nullopt)})}),
         "clip 1 contains itself: clip 1 > clip 3 > clip 1"},
        {"clips nested one deeper than the bound", chain(bound),
         lang::cat("the main timeline holds clips nested more than ", bound, " deep")},
        // Counting stops at the bound on its way down, the rest kept off the stack: the outermost is named.
        {"clips nested far deeper than the bound", chain(2 * bound),
         lang::cat("the main timeline holds clips nested more than ", bound, " deep")},
        // Each clip is counted before the one that places it, so the path of clips being counted stays short.
        {"clips nested one deeper than the bound, none placed", clipsInChain(bound + 1),
         lang::cat("clip ", bound + 2, " holds clips nested more than ", bound, " deep")},
        {"clips nested as deep as the bound", chain(bound - 1), "no error"},
    };
}

} // namespace

TEST_F(SwfLoading, MoviesWithAClipThatCannotBeMadeAreRefusedNamingTheClips)
{
    for (const Unplayable& c : unplayables())
    {
        SCOPED_TRACE(c.name);
        const std::string error = loadError("clips_swf", swftest::movie(c.tags, true), false);
        if (c.error == "no error")
        {
            EXPECT_EQ("no error", error);
            SwfDB::get_i()->clear();
            continue;
        }
        EXPECT_EQ(0u, error.find("SWF movie clips_swf: SWF import stopped: ")) << error;
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    }
}
