/*
 * Tests SwfImporter end to end on movies built from tag bytes by the swftest helpers. decode reads
 * the tags and builds one Sprite per timeline, with the main timeline first under id -1, and
 * gathers shapes, hit-area shapes and the ids of needed shapes. The cases cover clips and buttons
 * placed before they are defined, nested definitions, button states that become frames, removals,
 * modify records, the PlaceObject3 flags, and records shared across frames. ImportBudget limits
 * must stop small files that expand into huge timelines, and every failure comes out as a
 * lang::Error whose message the tests compare.
 */
#include "extraSwf/swfDecoder/SwfImporter.h"

#include "lang/Error.h"
#include "swf/SwfBytes.h"

#include <gtest/gtest.h>

namespace extraSwf::swfDecoder
{
namespace
{

using namespace swftest;

// Decodes a whole movie and expects the completion callback to find finishReadingTags set. The
// importer is returned so the test can inspect it.
SwfImporter import(const Bytes& tags)
{
    SwfImporter importer;
    importer.decode(movie(tags), 4.0, 0.1, [](SwfImporter& done) { EXPECT_TRUE(done.finishReadingTags); });
    return importer;
}

// Returns the message of the lang::Error the import throws, or "no error" if the import completes.
std::string errorOf(const Bytes& tags)
{
    try
    {
        import(tags);
    }
    catch (const lang::Error& error)
    {
        return error.what();
    }
    return "no error";
}

// Sprite 10 places 11 and 30 before they are defined, yet they must get the types Sprite and
// Button. So clip and button ids have to be known before placements are resolved.
TEST(SwfImporter, TwoPassesKnowClipsAndButtonsBeforeTheyAreDefined)
{
    const SwfImporter importer = import(concat({
        defineSprite(10, 1, {placeObject2(1, 11), placeObject2(2, 30), showFrame()}),
        defineSprite(11, 1, {frameLabel("inner"), showFrame()}),
        defineButton2(30, {{0x01, 40, 1}}),
        placeObject2(1, 10, Matrix{}, "outer"),
        showFrame(),
    }));
    EXPECT_EQ(importer.FPS, 6144);
    // The sprites list starts with the main timeline, id -1, followed by each definition in file
    // order.
    ASSERT_EQ(importer.sprites.size(), 4u);
    EXPECT_EQ(importer.sprites[0]->id, -1);
    EXPECT_EQ(importer.sprites[1]->id, 10);
    EXPECT_EQ(importer.sprites[2]->id, 11);
    EXPECT_EQ(importer.sprites[3]->id, 30);

    const Frame& clipFrame = *importer.sprites[1]->frames.at(0);
    EXPECT_EQ(clipFrame.shapeProxys[0]->type, PlaceType::Sprite) << "clip 11 is defined after its placement";
    EXPECT_EQ(clipFrame.shapeProxys[1]->type, PlaceType::Button);
    ASSERT_EQ(clipFrame.currentMovieClips.size(), 2u);
    EXPECT_EQ(clipFrame.currentMovieClips[1]->type, PlaceType::Button);

    EXPECT_EQ(importer.sprites[2]->frames.at(0)->labels, ImportVector<ImportString>{"inner"});
    EXPECT_FALSE(importer.sprites[0]->frames.at(0)->labels) << "a clip's label stays in the clip";
    // The name given to the placement, "outer", becomes the child clip's instanceName.
    EXPECT_EQ(importer.sprites[0]->frames.at(0)->currentMovieClips.at(0)->instanceName, "outer");
}

TEST(SwfImporter, NestedDefinitionsComeBeforeTheirHolder)
{
    const SwfImporter importer = import(concat({
        defineSprite(1, 1, {defineSprite(2, 1, {showFrame()}), placeObject2(1, 2), showFrame()}),
    }));
    ASSERT_EQ(importer.sprites.size(), 3u);
    EXPECT_EQ(importer.sprites[1]->id, 2);
    EXPECT_EQ(importer.sprites[2]->id, 1);
    EXPECT_EQ(importer.sprites[2]->frames.at(0)->shapeProxys.at(0)->type, PlaceType::Sprite);
    EXPECT_TRUE(importer.sprites[0]->frames.empty()) << "only show-frames: no frames";
}

// Each case gives the shape-instance count of every frame of button 30. Which states a record sets
// decides how many frames the button gets.
TEST(SwfImporter, ButtonStatesBecomeFrames)
{
    struct Case
    {
        const char* what;
        Bytes button;
        std::vector<std::size_t> instancesPerFrame;
    };
    const Case cases[] = {
        {"all four states", defineButton2(30, {{0x0F, 1, 1}}), {1, 1, 1, 1}},
        {"up and hit only", defineButton2(30, {{0x01, 1, 1}, {0x08, 2, 2}}), {1, 0, 0, 1}},
        {"hit only", defineButton2(30, {{0x08, 2, 2}}), {1}},
        {"over first", defineButton2(30, {{0x02, 1, 1}}), {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SwfImporter importer = import(c.button);
        ASSERT_EQ(importer.sprites.size(), 2u);
        const Sprite& button = *importer.sprites[1];
        EXPECT_EQ(button.id, 30);
        ASSERT_EQ(button.frames.size(), c.instancesPerFrame.size());
        for (std::size_t f = 0; f < button.frames.size(); ++f)
        {
            EXPECT_EQ(button.frames[f]->shapeProxys.size(), c.instancesPerFrame[f]) << "frame " << f;
        }
    }
}

TEST(SwfImporter, HitAreaShapesAreConvertedOnceAndKept)
{
    SwfImporter importer;
    std::vector<int32_t> handed;
    importer.decode(
        movie(concat({defineButton2(30, {{0x09, 5, 1}}), defineButton2(31, {{0x08, 5, 1}}),
                      defineRectShape(4, 0, 0, 10, 10), defineRectShape(5, 0, 0, 20, 20)})),
        0.0, 0.1, [](SwfImporter&) {}, [&](const std::shared_ptr<ShapeInfo>& shape) { handed.push_back(shape->id); });
    EXPECT_EQ(handed, (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(importer.shapes.empty()) << "the callback takes every shape";
    ASSERT_EQ(importer.shapesHit.size(), 1u);
    EXPECT_EQ(importer.shapesHit[0]->id, 5);
    EXPECT_EQ(importer.shapesHit[0]->bounds, (format::Rect{0, 20, 0, 20}));
    EXPECT_EQ(importer.shapesNeeded, ImportVector<int32_t>{5});

    // Without a shape callback, the importer keeps the shapes in shapes itself.
    const SwfImporter kept = import(concat({defineRectShape(4, 0, 0, 10, 10), defineRectShape(5, 0, 0, 20, 20)}));
    ASSERT_EQ(kept.shapes.size(), 2u);
    EXPECT_EQ(kept.shapes[0]->id, 4);
    EXPECT_EQ(kept.shapes[1]->id, 5);
}

// Removing shape 1 and clip 2 empties the display list, but only the clip's removal is logged,
// with id 2 and depth 2.
TEST(SwfImporter, RemovalsOfClipsAreRecordedAndOfShapesNot)
{
    const SwfImporter importer = import(concat({
        defineRectShape(1, 0, 0, 10, 10),
        defineSprite(2, 1, {showFrame()}),
        placeObject2(1, 1),
        placeObject2(2, 2),
        showFrame(),
        removeObject2(1),
        removeObject2(2),
        showFrame(),
    }));
    const Frame& after = *importer.sprites[0]->frames.at(1);
    EXPECT_TRUE(after.shapeProxys.empty());
    ASSERT_EQ(after.movieclipRemove.size(), 1u);
    EXPECT_EQ(after.movieclipRemove[0]->id, 2);
    EXPECT_EQ(after.movieclipRemove[0]->depth, 2);
    EXPECT_TRUE(after.currentMovieClips.empty());
}

TEST(SwfImporter, ErrorsEndTheImport)
{
    // A removal at an empty depth ends the whole import with the Sprite error.
    EXPECT_EQ(errorOf(concat({removeObject2(1)})), "cant remove instance");
    EXPECT_EQ(errorOf(concat({placeObject2(1, 1), removeObject2(2)})), "cant remove instance");
    SwfImporter importer;
    // decode of an empty tag list with a null callback throws, and so does getSprite for an
    // unknown id.
    EXPECT_THROW(importer.decode(movie({}), 4.0, 0.1, nullptr), lang::Error);
    EXPECT_THROW(importer.getSprite(77), lang::Error);
}

TEST(SwfImporter, PlacementsOfOtherCharactersAreShapes)
{
    // Character 123 is never defined, so its placement is typed Shape.
    const SwfImporter importer = import(concat({placeObject2(1, 123, std::nullopt), showFrame()}));
    const PlaceDisplay& instance = *importer.sprites[0]->frames.at(0)->shapeProxys.at(0);
    EXPECT_EQ(instance.type, PlaceType::Shape);
    EXPECT_EQ(instance.id, 123);
    EXPECT_EQ(instance.matrix, format::MatrixRecord{}) << "no matrix places at the identity";
}

// A sprite or button of id 0 is defined and shape 5 placed at depth 1. The modify record that
// follows has no character, and it must update shape 5 rather than count as a new placement of id
// 0.
TEST(SwfImporter, AModifyAlwaysModifiesEvenWithAClipOrButtonOfIdZero)
{
    for (const Bytes& definition : {defineSprite(0, 1, {showFrame()}), defineButton2(0, {{0x01, 5, 1}})})
    {
        const SwfImporter importer =
            import(concat({definition, placeObject2(1, 5), showFrame(), placeObject2(1, std::nullopt), showFrame()}));
        const auto& frames = importer.sprites[0]->frames;
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_TRUE(frames[1]->movieclipAdded.empty());
        EXPECT_TRUE(frames[1]->currentMovieClips.empty());
        EXPECT_EQ(frames[1]->shapeProxys.at(0)->type, PlaceType::Shape);
        EXPECT_EQ(frames[1]->shapeProxys.at(0)->id, 5);
    }
    // A clip still is one when placed by its id.
    const SwfImporter clip = import(concat({defineSprite(0, 1, {showFrame()}), placeObject2(1, 0), showFrame()}));
    ASSERT_EQ(clip.sprites[0]->frames.at(0)->movieclipAdded.size(), 1u);
    EXPECT_EQ(clip.sprites[0]->frames[0]->shapeProxys.at(0)->type, PlaceType::Sprite);
}

TEST(SwfImporter, PlaceObject3ReadsAClassNameOnlyWhenItsFlagIsSet)
{
    // The two flag bytes and the depth of a PlaceObject3 body.
    const auto head = [](uint8_t flags, uint8_t flags3, int depth)
    { return BitWriter().u8(flags).u8(flags3).u16(static_cast<uint32_t>(depth)); };
    // Translation 40, -20 with no scale and no rotate.
    const Matrix moved{std::nullopt, std::nullopt, 40, -20};
    struct Case
    {
        const char* what;
        Bytes body;
        int32_t depth;
        format::MatrixRecord::Translate translate;
        std::optional<ImportString> className;
        std::optional<ImportString> name;
    };
    const Case cases[] = {
        // Each places character 1. Flags: 0x02 character, 0x04 matrix, 0x20 name; then 0x08 class name, 0x10
        // image. The first as Flash writes it: matrix and character, image; depth 1, an identity matrix of one byte.
        {"image and character", {0x06, 0x10, 0x01, 0x00, 0x01, 0x00, 0x00}, 1, {}, {}, {}},
        {"image and name", matrix(head(0x26, 0x10, 2).u16(1), moved).str("door").bytes(), 2, {40, -20}, {}, "door"},
        {"class name", matrix(head(0x06, 0x08, 3).str("Hero").u16(1), moved).bytes(), 3, {40, -20}, "Hero", {}},
        {"class name, image", matrix(head(0x06, 0x18, 4).str("Hero").u16(1), Matrix{}).bytes(), 4, {}, "Hero", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Optional because the import may throw. A throw is reported as a failure and that case is
        // skipped.
        std::optional<SwfImporter> importer;
        try
        {
            importer.emplace(import(
                concat({defineRectShape(1, 0, 0, 100, 100), tag(format::TagCode::PlaceObject3, c.body), showFrame()})));
        }
        catch (const lang::Error& error)
        {
            ADD_FAILURE() << error.what();
            continue;
        }
        const auto& instances = importer->sprites[0]->frames.at(0)->shapeProxys;
        ASSERT_EQ(instances.size(), 1u);
        const PlaceDisplay& placed = *instances[0];
        EXPECT_EQ(placed.id, 1);
        EXPECT_EQ(placed.type, PlaceType::Shape);
        EXPECT_EQ(placed.depth, c.depth);
        // The expected matrix holds only a translation, which is empty in the identity cases.
        EXPECT_EQ(placed.matrix, (format::MatrixRecord{std::nullopt, std::nullopt, c.translate}));
        EXPECT_EQ(placed.tag->className, c.className);
        EXPECT_EQ(placed.nameInstace(), c.name);
    }
}

// Tags repeated many times: compressed, the movie stays a few kilobytes.
Bytes repeated(const Bytes& tags, int32_t times)
{
    Bytes out;
    for (int32_t i = 0; i < times; ++i)
    {
        out.insert(out.end(), tags.begin(), tags.end());
    }
    return out;
}

// Like errorOf, but it builds the movie with movie's flag set to true, the compressed form the
// budget tests measure.
std::string importError(const Bytes& tags)
{
    try
    {
        SwfImporter importer;
        importer.decode(movie(tags, true), 4.0, 0.1, [](SwfImporter&) {});
    }
    catch (const lang::Error& error)
    {
        return error.what();
    }
    return "no error";
}

TEST(SwfImporter, FramesShareTheRecordAndNameOfAnInstanceTheyModify)
{
    // A name of 100000 characters is placed once, then 200 modify records move it to x 0 through
    // 199, one per frame.
    const std::string name(100000, 'n');
    Bytes modifies;
    for (int32_t f = 0; f < 200; ++f)
    {
        const Bytes modify =
            concat({placeObject2(1, std::nullopt, Matrix{std::nullopt, std::nullopt, f, 0}), showFrame()});
        modifies.insert(modifies.end(), modify.begin(), modify.end());
    }
    SwfImporter importer = import(concat({placeObject2(1, 1, Matrix{}, name), showFrame(), modifies}));
    const auto& frames = importer.sprites[0]->frames;
    ASSERT_EQ(frames.size(), 201u);
    const PlaceDisplay& first = *frames.front()->shapeProxys.at(0);
    const PlaceDisplay& last = *frames.back()->shapeProxys.at(0);
    EXPECT_EQ(last.matrix.translate.x, 199);
    EXPECT_EQ(first.tag, last.tag) << "one placing record for every frame";
    EXPECT_EQ(last.nameInstace(), name.c_str());
    // The memory bound is 3 times the name length plus 2000 per frame: 300000 + 402000 for 201
    // frames. A copy of the name in every frame would cost about 20 million.
    EXPECT_LT(importer.budget().spent(ImportBudget::Cost::Memory), 3 * name.size() + frames.size() * 2000)
        << "the name is held by the tag and the placement, not once a frame";
}

// Each case is a compressed movie under 64 KiB that must exceed one cost limit. The three are
// 40000 show-frames, 2000 instances carried through 300 frames, and 6000 placements at depths from
// 6000 down to 1.
TEST(SwfImporter, SmallFilesThatUnpackIntoHugeTimelinesAreStopped)
{
    using Cost = ImportBudget::Cost;
    Bytes placements;
    Bytes descending;
    for (int32_t depth = 1; depth <= 6000; ++depth)
    {
        const Bytes ascending = placeObject2(depth, 1, std::nullopt);
        if (depth <= 2000)
        {
            placements.insert(placements.end(), ascending.begin(), ascending.end());
        }
        // 6001 - depth counts down from 6000 to 1, so each placement goes below all those before
        // it.
        const Bytes below = placeObject2(6001 - depth, 1, std::nullopt);
        descending.insert(descending.end(), below.begin(), below.end());
    }
    const struct
    {
        const char* name;
        Bytes tags;
        Cost cost;
    } cases[] = {
        {"show-frames", repeated(showFrame(), 40000), Cost::Tags},
        {"frames of many instances", concat({placements, repeated(showFrame(), 300)}), Cost::PlacedInstances},
        {"placements each below all others", descending, Cost::DisplayListWork},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes file = movie(c.tags, true);
        EXPECT_LT(file.size(), 64u * 1024u);
        // The error must contain the limit for a file of this size, followed by the cost's name.
        const std::string expected =
            std::to_string(ImportBudget(file.size()).limit(c.cost)) + " " + ImportBudget::nameOf(c.cost);
        EXPECT_NE(importError(c.tags).find(expected), std::string::npos) << importError(c.tags);
    }
}

TEST(SwfImporter, ABudgetGrowsWithTheFile)
{
    using Cost = ImportBudget::Cost;
    // Allowance for Tags before any growth with file size.
    const int64_t base = ImportBudget::allowances[static_cast<std::size_t>(Cost::Tags)];
    EXPECT_EQ(ImportBudget(0).limit(Cost::Tags), base);
    EXPECT_EQ(ImportBudget(64 * 1024).limit(Cost::Tags), base);
    // Limits double once the file goes past 64 KiB: 0 and 65536 bytes give the base, 65537 gives
    // twice the base.
    EXPECT_EQ(ImportBudget(64 * 1024 + 1).limit(Cost::Tags), 2 * base);
    ImportBudget budget(100);
    // Spending exactly the limit succeeds. One more point throws, and the message names the cost
    // and the file size.
    budget.spend(Cost::MeshPoints, budget.limit(Cost::MeshPoints));
    try
    {
        budget.spend(Cost::MeshPoints, 1);
        FAIL();
    }
    catch (const lang::Error& error)
    {
        EXPECT_NE(std::string(error.what()).find("points of the meshes"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("100 bytes"), std::string::npos) << error.what();
    }
    EXPECT_EQ(budget.spent(Cost::MeshPoints), budget.limit(Cost::MeshPoints)) << "a refused amount is not spent";
}

// Boxes 0..100 and 50..150 overlap in a 50 by 50 square. Under the odd rule the overlap is left
// unfilled, so the area is 10000 + 10000 - 2 * 2500 = 15000, whichever flag is set.
TEST(SwfImporter, DefineShape4FillsUseTheOddRuleWhateverTheirWindingFlag)
{
    for (uint8_t flags : {0x00, 0x04})
    {
        SCOPED_TRACE(flags);
        const SwfImporter importer = import(defineBoxShape(1, {{0, 0, 100, 100}, {50, 50, 150, 150}}, 4, flags));
        ASSERT_EQ(importer.shapes.size(), 1u);
        const ShapeInfo& shape = *importer.shapes[0];
        ASSERT_EQ(shape.vertexs.size(), 1u);
        const double area = trianglesArea(shape.vertexs[0], shape.indexes[0]);
        EXPECT_NEAR(area, 15000.0, 1e-6) << "the overlap of the two squares is outside";
    }
}

} // namespace
} // namespace extraSwf::swfDecoder
