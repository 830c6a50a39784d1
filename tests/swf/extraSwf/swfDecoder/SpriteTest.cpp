/*
 * Tests the sprite timeline builder. A Sprite turns placement, removal and label calls into a
 * current Frame, and commitFrame appends that frame to frames and starts the next one from it. The
 * tests check that instance lists stay sorted by depth and that committed frames never change.
 * They also check how a PlaceDisplay takes modify records into its matrix, color transform and
 * blend mode, and how child clips move through the added, removed and current lists. Further cases
 * cover which instances later frames share and the errors for removals at empty depths. A last
 * test checks how HelperTransforms converts a matrix record.
 */
#include "extraSwf/swfDecoder/Sprite.h"

#include "extraSwf/swfDecoder/HelperTransforms.h"
#include "lang/Error.h"

#include <gtest/gtest.h>

namespace extraSwf::swfDecoder
{
namespace
{

using format::ColorTerms;
using format::ColorTransform;
using format::MatrixRecord;
using format::PlaceObject;

// Builds a shared placement record at a depth. An empty character makes it a modify record for
// whatever sits at that depth. An empty matrix leaves the matrix to Frame::addInstance, which
// either copies the old instance's matrix or uses the identity.
std::shared_ptr<PlaceObject> place(int32_t depth, std::optional<int32_t> character,
                                   std::optional<MatrixRecord> matrix = std::nullopt)
{
    auto record = std::make_shared<PlaceObject>();
    record->depth = depth;
    record->characterId = character;
    record->matrix = matrix;
    return record;
}

// Matrix record with only a translation, so scale and rotate stay empty. The tests use x as a
// marker to trace an instance from frame to frame.
MatrixRecord translate(int32_t x, int32_t y)
{
    MatrixRecord m;
    m.translate = {x, y};
    return m;
}

// Depths of a frame's instances in list order, so a test can check that the list is sorted by
// depth.
std::vector<int32_t> depths(const Frame& frame)
{
    std::vector<int32_t> out;
    for (const auto& instance : frame.shapeProxys)
    {
        out.push_back(instance->depth);
    }
    return out;
}

// A Sprite has no frame until its first placement or label. Show-frames before that produce
// nothing and leave currentFrame empty.
TEST(Sprite, FramesStartAtTheFirstPlacementOrLabel)
{
    Sprite sprite;
    sprite.commitFrame();
    sprite.commitFrame();
    EXPECT_TRUE(sprite.frames.empty());
    EXPECT_FALSE(sprite.currentFrame);

    sprite.addShape(place(1, 10));
    sprite.commitFrame();
    // Both labels go to the frame committed next. The frame after it gets none, so labels do not
    // carry over.
    sprite.addLabel("a");
    sprite.addLabel("b");
    sprite.commitFrame();
    // The third frame still holds the shape placed in the first, because each new frame starts
    // from the one before.
    sprite.commitFrame();
    ASSERT_EQ(sprite.frames.size(), 3u);
    EXPECT_FALSE(sprite.frames[0]->labels);
    EXPECT_EQ(sprite.frames[1]->labels, (ImportVector<ImportString>{"a", "b"}));
    EXPECT_FALSE(sprite.frames[2]->labels);
    EXPECT_EQ(sprite.frames[2]->shapeProxys.size(), 1u);
    // The frame under construction after the last show-frame is not part of the frames.
    ASSERT_TRUE(sprite.currentFrame);
    EXPECT_NE(sprite.currentFrame, sprite.frames.back());

    // A label on its own is enough to open the first frame.
    Sprite labelled;
    labelled.addLabel("start");
    labelled.commitFrame();
    EXPECT_EQ(labelled.frames.size(), 1u);
}

// Placed in the order 5, 1, 3, the instances must come out as 1, 3, 5. Character ids are depth
// times 10 and translation x equals the depth, so each instance can be recognised later.
TEST(Sprite, InstancesAreKeptInDepthOrderAndEachFrameIsASnapshot)
{
    Sprite sprite;
    for (int32_t depth : {5, 1, 3})
    {
        sprite.addShape(place(depth, depth * 10, translate(depth, 0)));
    }
    sprite.commitFrame();
    EXPECT_EQ(depths(*sprite.frames[0]), (std::vector<int32_t>{1, 3, 5}));

    // Modifies depth 3 to x 99 and removes depth 5 in the second frame only. Frame 0 must keep x
    // 3, which shows the current frame works on copies.
    sprite.addShape(place(3, std::nullopt, translate(99, 0)));
    sprite.removeAt(5);
    sprite.commitFrame();
    EXPECT_EQ(depths(*sprite.frames[1]), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(sprite.frames[1]->shapeProxys[1]->matrix.translate.x, 99);
    EXPECT_EQ(sprite.frames[0]->shapeProxys[1]->matrix.translate.x, 3) << "a committed frame never changes";

    // With false, the next frame starts without the carried-over instances.
    sprite.commitFrame(false);
    EXPECT_TRUE(sprite.currentFrame->shapeProxys.empty());
}

TEST(Sprite, ReplaceAndModifyAtADepth)
{
    Frame frame;
    auto first = place(2, 7, translate(40, 60));
    // Color transform, blend mode and name are set so the test can see that the replacement drops
    // each of them.
    first->colorTransform = ColorTransform{ColorTerms{1, 2, 3, 4}, std::nullopt};
    first->blendMode = format::BlendMode::BAdd;
    first->name = "old";
    frame.addInstance(first);

    // A record with a character and no matrix replaces the instance and takes its matrix, nothing else.
    auto replacement = place(2, 8);
    frame.addInstance(replacement);
    ASSERT_EQ(frame.shapeProxys.size(), 1u);
    const PlaceDisplay& replaced = *frame.shapeProxys[0];
    EXPECT_EQ(replaced.id, 8);
    EXPECT_EQ(replaced.matrix.translate.x, 40);
    EXPECT_EQ(replacement->matrix, translate(40, 60)) << "the record itself receives the matrix";
    EXPECT_FALSE(replaced.hasColorTransform);
    EXPECT_EQ(replaced.blendMode, format::BlendMode::BNormal);
    EXPECT_FALSE(replaced.nameInstace());

    // A modify record for an empty depth is inserted as an instance of id 0.
    frame.addInstance(place(9, std::nullopt));
    EXPECT_EQ(frame.shapeProxys[1]->id, 0);
    EXPECT_EQ(frame.shapeProxys[1]->type, PlaceType::Shape);
    // A new placement without matrix sits at the identity.
    EXPECT_EQ(frame.shapeProxys[1]->matrix, MatrixRecord{});
}

// Table of modify records applied through PlaceDisplay::update to an instance placed with
// character 4 and name n. Each check sees the updated instance and a clone taken after the update;
// as the case names show, the clone is what the next frame receives.
TEST(PlaceDisplay, UpdatesFollowTheirRecords)
{
    MatrixRecord scaled;
    scaled.scale = MatrixRecord::Scale{2.0, 2.0};
    MatrixRecord rotatedOnly = translate(5, 6);
    // A record with a rotate part and no scale part, used both as a start matrix and as a modify
    // record.
    rotatedOnly.rotate = MatrixRecord::Rotate{0.5, -0.5};

    struct Case
    {
        const char* what;
        std::optional<MatrixRecord> start;
        std::optional<ColorTransform> startColor;
        PlaceObject modify;
        std::function<void(const PlaceDisplay& now, const PlaceDisplay& next)> check;
    };
    const ColorTransform addTen{ColorTerms{10, 0, 0, 0}, std::nullopt};
    // Zero add terms and a multiplier of 256 on every channel: the transform the fourth case
    // expects a record without a transform to drop.
    const ColorTransform identityColor{ColorTerms{0, 0, 0, 0}, ColorTerms{256, 256, 256, 256}};
    // Differs from identityColor only in its alpha multiplier of 128, so it counts as a real
    // transform and has to stay.
    const ColorTransform halfAlpha{ColorTerms{0, 0, 0, 0}, ColorTerms{256, 256, 256, 128}};
    PlaceObject rotate;
    rotate.matrix = rotatedOnly;
    PlaceObject multOnly;
    // A transform with multipliers and no add terms.
    multOnly.colorTransform = ColorTransform{std::nullopt, ColorTerms{128, 128, 128, 256}};
    PlaceObject scale;
    scale.matrix = scaled;
    PlaceObject nothing;
    PlaceObject blend;
    blend.blendMode = format::BlendMode::BMultiply;

    const Case cases[] = {
        {"rotate without scale on either side keeps the old rotate", translate(1, 1), std::nullopt, rotate,
         [](const PlaceDisplay& now, const PlaceDisplay&)
         {
             // Neither the start matrix nor the record has a scale, so the record's rotate is not
             // taken, while its translation of 5 is.
             EXPECT_FALSE(now.matrix.rotate);
             EXPECT_EQ(now.matrix.translate.x, 5);
         }},
        {"a scale part brings scale and rotate of the record", rotatedOnly, std::nullopt, scale,
         [](const PlaceDisplay& now, const PlaceDisplay& next)
         {
             // The start has a rotate. A record with a scale part brings both its scale and its
             // empty rotate, so the old rotate is cleared and the clone matches.
             EXPECT_EQ(now.matrix.scale, (MatrixRecord::Scale{2.0, 2.0}));
             EXPECT_FALSE(now.matrix.rotate);
             EXPECT_EQ(next.matrix, now.matrix);
         }},
        {"multiply only keeps the old add terms in this frame only", std::nullopt, addTen, multOnly,
         [](const PlaceDisplay& now, const PlaceDisplay& next)
         {
             // Add terms of 10 stay in the updated instance, but the clone resets them to 0 and
             // keeps only the record's multipliers.
             EXPECT_EQ(now.colorAdd, (ColorTerms{10, 0, 0, 0}));
             EXPECT_EQ(next.colorAdd, (ColorTerms{0, 0, 0, 0}));
             EXPECT_EQ(next.colorMultiply, (ColorTerms{128, 128, 128, 256}));
         }},
        {"an identity transform is dropped by a record without one", std::nullopt, identityColor, nothing,
         [](const PlaceDisplay& now, const PlaceDisplay& next)
         {
             EXPECT_FALSE(now.hasColorTransform);
             EXPECT_FALSE(now.colorAdd || now.colorMultiply);
             EXPECT_FALSE(next.hasColorTransform);
         }},
        {"any other transform remains", std::nullopt, halfAlpha, nothing,
         [](const PlaceDisplay& now, const PlaceDisplay& next)
         {
             EXPECT_TRUE(now.hasColorTransform);
             EXPECT_TRUE(next.hasColorTransform);
         }},
        {"blend mode", std::nullopt, std::nullopt, blend,
         [](const PlaceDisplay& now, const PlaceDisplay& next)
         {
             EXPECT_EQ(now.blendMode, format::BlendMode::BMultiply);
             EXPECT_EQ(next.blendMode, format::BlendMode::BMultiply);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto record = place(1, 4, c.start);
        record->colorTransform = c.startColor;
        record->name = "n";
        // Created with type Sprite. The checks after update confirm that id, name and type survive
        // every case.
        PlaceDisplay instance(record, PlaceType::Sprite);
        // Keeps the original record pointer, so the test can show that update never writes into a
        // shared record.
        const auto before = instance.tag;
        PlaceObject modify = c.modify;
        modify.depth = 1;
        instance.update(modify);
        // The clone is taken after update, the same way a following frame would receive it.
        c.check(instance, *instance.clone());
        EXPECT_EQ(instance.id, 4);
        EXPECT_EQ(instance.nameInstace(), "n");
        EXPECT_EQ(instance.type, PlaceType::Sprite);
        EXPECT_EQ(before->colorTransform, c.startColor) << "shared records are never changed";
    }
}

TEST(Sprite, ChildClipsAreRecordedAddedRemovedAndCarriedOver)
{
    Sprite sprite;
    auto clip = place(4, 20);
    clip->name = "head";
    // Puts the clip in both the added list and the current list. Its instance sorts after the
    // shape at depth 1, so it sits at index 1.
    sprite.addMovieclip(clip, PlaceType::Sprite);
    sprite.addShape(place(1, 3));
    sprite.commitFrame();
    const Frame& first = *sprite.frames[0];
    ASSERT_EQ(first.movieclipAdded.size(), 1u);
    EXPECT_EQ(first.movieclipAdded[0], first.currentMovieClips[0]) << "one entry in both lists";
    EXPECT_EQ(first.currentMovieClips[0]->instanceName, "head");
    EXPECT_EQ(first.shapeProxys[1]->type, PlaceType::Sprite);

    // The next frame shares the entries, with no additions of its own.
    EXPECT_EQ(sprite.currentFrame->currentMovieClips[0], first.currentMovieClips[0]);
    EXPECT_TRUE(sprite.currentFrame->movieclipAdded.empty());

    // A removal for id 99 is logged in movieclipRemove, but the current clips are left alone
    // because none has that id.
    sprite.removeMovieclip(99, 4);
    EXPECT_EQ(sprite.currentFrame->movieclipRemove.size(), 1u);
    EXPECT_EQ(sprite.currentFrame->currentMovieClips.size(), 1u) << "no entry matches id 99";
    // removeAt returns the character id of the instance it removes, here 20.
    EXPECT_EQ(sprite.removeAt(4), 20);
    sprite.removeMovieclip(20, 4);
    sprite.removeAt(1);
    sprite.commitFrame();
    const Frame& second = *sprite.frames[1];
    EXPECT_TRUE(second.currentMovieClips.empty());
    ASSERT_EQ(second.movieclipRemove.size(), 2u);
    EXPECT_EQ(second.movieclipRemove[1]->id, 20);
    // The removal entry carries no type.
    EXPECT_FALSE(second.movieclipRemove[1]->type);
    EXPECT_TRUE(second.shapeProxys.empty());
    // The first frame still lists its clip, since it was committed before the removal.
    EXPECT_EQ(first.currentMovieClips.size(), 1u);
}

TEST(Sprite, ReplacingAClipLeavesOnlyTheNewChild)
{
    Sprite sprite;
    sprite.addMovieclip(place(2, 20), PlaceType::Sprite);
    sprite.commitFrame();
    // Placing a Button at the depth of clip 20 must log 20 as removed and 21 as added and current.
    sprite.addMovieclip(place(2, 21), PlaceType::Button);
    sprite.commitFrame();
    const Frame& second = *sprite.frames[1];
    ASSERT_EQ(second.currentMovieClips.size(), 1u);
    EXPECT_EQ(second.currentMovieClips[0]->id, 21);
    ASSERT_EQ(second.movieclipRemove.size(), 1u);
    EXPECT_EQ(second.movieclipRemove[0]->id, 20);
    EXPECT_EQ(second.movieclipAdded[0]->id, 21);
    EXPECT_EQ(second.shapeProxys[0]->type, PlaceType::Button);

    // A shape taking the clip's depth removes the clip too.
    sprite.addShape(place(2, 5));
    EXPECT_TRUE(sprite.currentFrame->currentMovieClips.empty());
}

// Clip 20 is replaced by 21, and clip 30 is placed and removed, all before one commit. Only 21
// counts as an addition, but both removals are still logged.
TEST(Sprite, AClipPlacedAndReplacedInOneFrameIsNoAddition)
{
    Sprite sprite;
    sprite.addMovieclip(place(2, 20), PlaceType::Sprite);
    sprite.addMovieclip(place(2, 21), PlaceType::Sprite);
    sprite.addMovieclip(place(3, 30), PlaceType::Sprite);
    sprite.removeAt(3);
    sprite.removeMovieclip(30, 3);
    sprite.commitFrame();
    const Frame& frame = *sprite.frames[0];
    ASSERT_EQ(frame.movieclipAdded.size(), 1u);
    EXPECT_EQ(frame.movieclipAdded[0]->id, 21);
    ASSERT_EQ(frame.currentMovieClips.size(), 1u);
    EXPECT_EQ(frame.currentMovieClips[0], frame.movieclipAdded[0]);
    ASSERT_EQ(frame.movieclipRemove.size(), 2u) << "the removals are still recorded";
    EXPECT_EQ(frame.movieclipRemove[0]->id, 20);
    EXPECT_EQ(frame.movieclipRemove[1]->id, 30);
}

TEST(Sprite, FramesShareWhatCarriesOverUnchanged)
{
    Sprite sprite;
    auto tinted = place(1, 10);
    tinted->colorTransform = ColorTransform{ColorTerms{10, 0, 0, 0}, std::nullopt};
    sprite.addShape(tinted);
    sprite.addShape(place(2, 11));
    sprite.commitFrame();
    // A multiplier-only update keeps the add terms in its own frame; the next frame derives them anew.
    auto multiply = place(1, std::nullopt);
    multiply->colorTransform = ColorTransform{std::nullopt, ColorTerms{128, 256, 256, 256}};
    sprite.addShape(multiply);
    // Moves depth 2 to x 5 in frame 1.
    sprite.addShape(place(2, std::nullopt, translate(5, 0)));
    sprite.commitFrame();
    // Frame 2 has no records of its own. It differs from frame 1 only in the add terms that the
    // clone resets.
    sprite.commitFrame();
    const auto& frames = sprite.frames;
    EXPECT_NE(frames[1]->shapeProxys[0], frames[0]->shapeProxys[0]) << "an updated instance is copied first";
    // Frame 0 keeps the multipliers at 256 because the update worked on a copy.
    EXPECT_EQ(frames[0]->shapeProxys[0]->colorMultiply, (ColorTerms{256, 256, 256, 256}));
    EXPECT_EQ(frames[0]->shapeProxys[1]->matrix.translate.x, 0) << "a committed frame never changes";
    EXPECT_EQ(frames[1]->shapeProxys[0]->colorAdd, (ColorTerms{10, 0, 0, 0}));
    EXPECT_EQ(frames[2]->shapeProxys[0]->colorAdd, (ColorTerms{0, 0, 0, 0}));
    EXPECT_NE(frames[2]->shapeProxys[0], frames[1]->shapeProxys[0]) << "its clone differs, so it is cloned";
    EXPECT_EQ(frames[2]->shapeProxys[1], frames[1]->shapeProxys[1]) << "an unchanged instance is shared";
    EXPECT_EQ(frames[2]->shapeProxys[1]->matrix.translate.x, 5);
    // The current frame shares frame 2's instance, since nothing changed after that commit.
    EXPECT_EQ(sprite.currentFrame->shapeProxys[0], frames[2]->shapeProxys[0]);
}

TEST(Sprite, RemovingWhatIsNotThereIsAnError)
{
    Sprite empty;
    // On a sprite without any frame, both removeAt and removeMovieclip throw.
    EXPECT_THROW(empty.removeAt(1), lang::Error);
    EXPECT_THROW(empty.removeMovieclip(1, 1), lang::Error);
    Sprite sprite;
    sprite.addShape(place(1, 3));
    try
    {
        // Depth 1 is occupied but depth 2 is empty. The exact message is checked.
        sprite.removeAt(2);
        FAIL();
    }
    catch (const lang::Error& error)
    {
        EXPECT_STREQ(error.what(), "cant remove instance");
    }
}

// The expected values divide each translation by 20: 200 and -40 become 10 and -2, and 20 and 40
// become 1 and 2. Scale 2, 3 and rotate 0.5, -0.25 appear unchanged.
TEST(HelperTransforms, ConvertsTheTranslationToPixels)
{
    const auto pure = HelperTransforms::transformMatrix(translate(200, -40));
    EXPECT_EQ(pure, kha::math::FastMatrix3::translation(10.0f, -2.0f));

    MatrixRecord full = translate(20, 40);
    full.scale = MatrixRecord::Scale{2.0, 3.0};
    full.rotate = MatrixRecord::Rotate{0.5, -0.25};
    const auto m = HelperTransforms::transformMatrix(full);
    EXPECT_EQ(m, kha::math::FastMatrix3(2.0f, -0.25f, 1.0f, 0.5f, 3.0f, 2.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace
} // namespace extraSwf::swfDecoder
