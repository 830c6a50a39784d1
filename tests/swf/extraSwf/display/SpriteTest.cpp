/*
 * Tests for how a display clip plays a movie's timelines, built in memory with the authoring
 * helpers and loaded through the fixture. Each test makes a clip from a loaded movie name, drives
 * it with update, timeline commands or direct depth and name changes, and checks its children by
 * name, depth, symbol and instance identity. Some tests also render the stage and take its result
 * as the number of draws. The tests check areas, draw bounds, traces and lookup probe counts.
 * Tests that load their own movies clear the movie store at the end so the next case starts from a
 * known set.
 */
#include "swf/SwfGpuFixture.h"

#include "extraSwf/display/ChildLookup.h"
#include "extraSwf/display/KeyIndex.h"
#include "extraSwf/swfDecoder/ClipExpansion.h"
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "kit/Errors.h"
#include "kit/MovieCopy.h"
#include "lang/Trace.h"
#include "swf/ChosenDepths.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <set>

using namespace swfgpu;
using authoring::Matrix;
using authoring::Movie;
using authoring::Timeline;

namespace
{

constexpr int32_t kHead = 10; // four frames, labels "idle" (0) and "run" (2); places the eye
constexpr int32_t kArm = 11;
constexpr int32_t kLeg = 12;
constexpr int32_t kEye = 13;

// Main timeline of three frames at 30 fps: frames 0 and 1 place the head at depth 1 and the arm at depth 2;
// frame 2 replaces the arm by a leg. Looping back to frame 0 brings the arm back.
Movie creature()
{
    Movie movie;
    movie.setFrameRate(30);
    movie.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 0, 0)));
    Timeline eye;
    eye.place(1, 1, Matrix::translate(0, 0)).showFrame();
    movie.defineSprite(kEye, eye);
    Timeline head;
    head.label("idle").place(1, 1, Matrix::translate(0, 0)).place(2, kEye, Matrix::translate(2, 2), "eye");
    head.showFrame().showFrame().label("run").showFrame().showFrame();
    movie.defineSprite(kHead, head);
    // Arm and leg are two symbols over one five-frame timeline, so only the symbol id tells them
    // apart after a replacement.
    Timeline limb;
    limb.place(1, 1, Matrix::translate(0, 0)).showFrame().showFrame().showFrame().showFrame().showFrame();
    movie.defineSprite(kArm, limb);
    movie.defineSprite(kLeg, limb);
    movie.main().place(1, kHead, Matrix::translate(100, 100), "head").place(2, kArm, Matrix::translate(0, 0), "arm");
    // Removing depth 2 before placing the leg makes frame 2 a removal plus an addition rather than
    // an in-place change.
    movie.main().showFrame().showFrame().remove(2).place(2, kLeg, Matrix::translate(0, 0), "leg").showFrame();
    return movie;
}

// Formats each direct child as name@depth, with "?" for a child without an instance name, so a
// whole child list compares as one vector.
std::vector<std::string> childNames(const Sprite& clip)
{
    std::vector<std::string> names;
    for (const auto& child : clip.children)
    {
        names.push_back(child->instanceName.value_or("?") + "@" + std::to_string(child->depth));
    }
    return names;
}

// Each test starts with the creature movie loaded under "creature"; tests that clear the store
// load it again before returning.
class SpritePlayback : public SwfGpuTest
{
protected:
    void SetUp() override
    {
        SwfGpuTest::SetUp();
        load("creature", creature());
    }
};

} // namespace

TEST_F(SpritePlayback, NewClipHasFrameZeroChildrenInPlacementOrder)
{
    Sprite clip("creature");
    EXPECT_EQ((std::vector<std::string>{"head@1", "arm@2"}), childNames(clip));
    EXPECT_EQ(kHead, clip.children[0]->baseSprite->id);
    EXPECT_EQ(&clip, clip.children[0]->moviClipParent);
    // The head's own frame 0 places the eye at depth 2, so a new clip builds its grandchildren at
    // once as well.
    EXPECT_EQ((std::vector<std::string>{"eye@2"}), childNames(*clip.children[0]));
    EXPECT_EQ(3, clip.timeline.totalFrames);
}

TEST_F(SpritePlayback, LoopKeepsTheSameChildAndReplacesAChangedDepth)
{
    Sprite clip("creature");
    const auto head = clip.children[0];
    const auto arm = clip.children[1];
    // Each update of 1/30 s moves the 30 fps main timeline one frame, so the frames go 1, 2, then
    // loop to 0 and on to 1. The head runs its own four frames over the same updates: 1, 2, 3, 0.
    const struct
    {
        int32_t frame;
        std::vector<std::string> children;
        int32_t headFrame;
    } steps[] = {
        {1, {"head@1", "arm@2"}, 1},
        {2, {"head@1", "leg@2"}, 2},
        {0, {"head@1", "arm@2"}, 3},
        {1, {"head@1", "arm@2"}, 0},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.frame);
        clip.update(1.0 / 30);
        EXPECT_EQ(step.frame, clip.timeline.currentFrame);
        EXPECT_EQ(step.children, childNames(clip));
        EXPECT_EQ(head, clip.children[0]) << "kept across every frame and the loop";
        EXPECT_EQ(step.headFrame, head->timeline.currentFrame) << "its own timeline keeps running";
    }
    // Frame 2 removed the arm, so the arm that frame 0 places again is a fresh clip and not the
    // one held from the start.
    EXPECT_NE(arm, clip.children[1]) << "the arm after the loop is a new instance";
    EXPECT_EQ(kArm, clip.children[1]->baseSprite->id);
    EXPECT_EQ(2, clip.children[1]->timeline.currentFrame) << "started at frame 0 by the loop, advanced since";
}

TEST_F(SpritePlayback, TimelineCommandsReachTheFrameAtTheNextUpdate)
{
    Sprite clip("creature");
    auto head = clip.getMovieClip("head");
    // "run" starts at frame 2 and the head has frames 2 and 3 after it. The jump lands at
    // update(0), and two further updates go 3 then back to 2, inside the label's range.
    head->timeline.playAnimation("run");
    head->update(0);
    EXPECT_EQ(2, head->timeline.currentFrame);
    head->update(1.0 / 30);
    head->update(1.0 / 30);
    EXPECT_EQ(2, head->timeline.currentFrame) << "the label's range loops";

    // gotoAndStop only records the target; the children stay as they were until the next update
    // rebuilds the frame.
    clip.timeline.gotoAndStop(2);
    EXPECT_EQ((std::vector<std::string>{"head@1", "arm@2"}), childNames(clip)) << "not before the update";
    clip.update(1.0 / 30);
    EXPECT_EQ((std::vector<std::string>{"head@1", "leg@2"}), childNames(clip));
    clip.update(1.0);
    EXPECT_EQ(2, clip.timeline.currentFrame) << "stopped";

    // gotoAndPlay(0) is applied by update(0) and brings the arm back. Because playback is on
    // again, the next frame-long update moves to frame 1.
    clip.timeline.gotoAndPlay(0);
    clip.update(0);
    EXPECT_EQ((std::vector<std::string>{"head@1", "arm@2"}), childNames(clip));
    clip.update(1.0 / 30);
    EXPECT_EQ(1, clip.timeline.currentFrame) << "playing again";

    // An unknown label raises an error, and its text is matched exactly.
    EXPECT_EQ("label jumpnot found", kit::errorOf([&] { head->timeline.playAnimation("jump"); }));
}

TEST_F(SpritePlayback, FramesAdvanceAtTheMovieRateUnderTheFixedTick)
{
    // Over two seconds of 1/60 s ticks: how many frame changes, and how many ticks each frame is shown.
    const struct
    {
        double fps;
        int32_t frameRate;
        int32_t changes;
        std::set<int32_t> ticksPerFrame;
    } cases[] = {
        {30, 7680, 60, {2}},
        {24, 6144, 48, {2, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fps);
        Movie movie = creature();
        movie.setFrameRate(c.fps);
        load("rate", movie);
        Sprite clip("rate");
        EXPECT_EQ(c.frameRate, clip.data->frameRate);
        EXPECT_DOUBLE_EQ(1.0 / c.fps, clip.timeline.frameRate);
        int32_t changes = 0;
        int32_t held = 0;
        std::set<int32_t> ticksPerFrame;
        for (int32_t tick = 0; tick < 120; ++tick)
        {
            const int32_t before = clip.timeline.currentFrame;
            clip.update(1.0 / 60);
            ++held;
            // held counts the ticks since the last frame change, so each recorded value is how
            // long the frame just left was shown.
            if (clip.timeline.currentFrame != before)
            {
                ++changes;
                ticksPerFrame.insert(held);
                held = 0;
            }
        }
        EXPECT_EQ(c.changes, changes);
        EXPECT_EQ(c.ticksPerFrame, ticksPerFrame);
        // Clears the rate movie and reloads creature, so the next case and the fixture's teardown
        // see the same store as after SetUp.
        SwfDB::get_i()->clear();
        load("creature", creature());
    }
}

TEST_F(SpritePlayback, GetMovieClipIgnoresCaseAndSearchesChildrenOnly)
{
    Sprite clip("creature");
    EXPECT_EQ(clip.children[0], clip.getMovieClip("HEAD"));
    EXPECT_EQ(clip.children[1], clip.getMovieClip("Arm"));
    // Lookup searches direct children only, so the eye, a child of the head, is not found from the
    // top clip.
    EXPECT_EQ(nullptr, clip.getMovieClip("eye")) << "a grandchild";
    const auto head = clip.getMovieClip("head");
    EXPECT_EQ(head->children[0], head->getMovieClip("EYE"));
    EXPECT_EQ(nullptr, clip.getMovieClip(""));
    // Indices outside 0 to totalChildren() - 1 give null rather than raising.
    EXPECT_EQ(nullptr, clip.getMovieClipAt(-1));
    EXPECT_EQ(nullptr, clip.getMovieClipAt(clip.totalChildren()));
    EXPECT_EQ(clip.children[1], clip.getMovieClipAt(1));
}

TEST_F(SpritePlayback, UnknownMovieOrSymbolRaisesNamingIt)
{
    // Movie names are matched exactly here, so "Creature" does not find "creature", even though
    // child lookup ignores case.
    EXPECT_EQ("swf with name Creature not found. Make sure it's loaded", kit::errorOf([] { Sprite("Creature"); }));
    EXPECT_EQ("swf creature has no symbol with id 99", kit::errorOf([] { Sprite("creature", 99); }));
}

TEST_F(SpritePlayback, InvisibleClipDrawsNothingButKeepsPlaying)
{
    auto clip = show("creature");
    EXPECT_EQ(3, renderStage()) << "head, eye and arm shapes";
    // Keeps the bounds of the last draw, to check that hiding the clip leaves them untouched.
    const com::helpers::MinMax drawn = clip->minMax;
    clip->visible = false;
    EXPECT_EQ(0, renderStage());
    // A hidden clip still advances: both the main timeline and the head's timeline reach frame 1.
    clip->update(1.0 / 30);
    EXPECT_EQ(1, clip->timeline.currentFrame);
    EXPECT_EQ(1, clip->children[0]->timeline.currentFrame);
    EXPECT_EQ(drawn.min.x, clip->minMax.min.x);
    EXPECT_EQ(drawn.max.y, clip->minMax.max.y);
}

// The square on the main timeline is also placed with Add, but only the sprite child is expected
// to carry the blend. The trace sink is swapped in for the two renders and restored before the
// checks, so only those renders are counted.
TEST_F(SpritePlayback, ChildPlacedWithAddBlendDrawsWithTheAddPaintersAndTraces)
{
    Movie movie;
    movie.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 255, 255)));
    Timeline glow;
    glow.place(1, 1, Matrix::translate(0, 0), {}, {}, authoring::BlendMode::Add).showFrame();
    movie.defineSprite(5, glow);
    movie.main().place(1, 1, Matrix::translate(0, 0), {}, {}, authoring::BlendMode::Add);
    movie.main().place(2, 5, Matrix::translate(20, 0), "glow", {}, authoring::BlendMode::Add).showFrame();
    load("glow", movie);
    std::vector<std::string> traced;
    auto previous = lang::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    auto clip = show("glow");
    renderStage();
    renderStage();
    lang::setTraceSink(previous);
    EXPECT_EQ(2u, std::count(traced.begin(), traced.end(), "blendAdd")) << "once per render of the child";
    EXPECT_EQ(0, clip->blend) << "a shape's own blend mode is not used";
    EXPECT_EQ(2, clip->children[0]->blend);
    // The child placed with Add holds blend 2, and the stage's painter mode ends on slot 2 of the
    // clip's simple painters.
    EXPECT_EQ(extraSwf::display::Sprite::simplePainters[2], GEngine::i->mStage->painterMode.currentPainter);
}

TEST_F(SpritePlayback, AreaOfAChildAsItsParentPlacesIt)
{
    Movie movie;
    movie.defineShape(1, rectShape(0, 0, 10, 20, rgba(255, 0, 0)));
    Timeline marker;
    marker.place(1, 1, Matrix::translate(0, 0)).showFrame();
    movie.defineSprite(5, marker);
    // transform(30, 40, 2, 1) places the marker at (30, 40) with x scaled by 2, so in the parent's
    // units it spans x 30 to 50 and y 40 to 60.
    movie.main().place(1, 5, Matrix::transform(30, 40, 2, 1), "box").showFrame();
    load("boxes", movie);
    Sprite clip("boxes");
    clip.x = 100;
    clip.y = 200;
    clip.scaleX = 3;
    const auto area = clip.getMovieClip("box")->getArea();
    // x: 100 + 3 × (30 + 2 × [0, 10]); y: 200 + 40 + [0, 20].
    EXPECT_FLOAT_EQ(190, area.min.x);
    EXPECT_FLOAT_EQ(250, area.max.x);
    EXPECT_FLOAT_EQ(240, area.min.y);
    EXPECT_FLOAT_EQ(260, area.max.y);

    // A clip made directly has no parent clip, so its area stays the empty box: min at +infinity,
    // max at -infinity.
    const auto unplaced = clip.getArea();
    EXPECT_TRUE(std::isinf(unplaced.min.x) && unplaced.min.x > 0) << "a clip the game made has no parent clip";
    EXPECT_TRUE(std::isinf(unplaced.max.x) && unplaced.max.x < 0);

    // Frame 7 is past the one-frame timeline, so the clip ends with no current frame. Measuring a
    // child or growing an area from it then adds nothing.
    clip.timeline.gotoAndStop(7);
    clip.update(0);
    EXPECT_EQ(nullptr, clip.currentFrame);
    const auto empty = clip.calculateAreaChild(*clip.children[0]);
    EXPECT_TRUE(std::isinf(empty.min.x)) << "no current frame measures nothing";
    com::helpers::MinMax grown;
    clip.calculateArea(grown, false, kha::math::FastMatrix4::identity());
    EXPECT_TRUE(std::isinf(grown.min.x));
}

TEST_F(SpritePlayback, OffsetShiftsEveryPlacedItemInTheClipsOwnUnits)
{
    Movie movie;
    movie.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 0, 0)));
    movie.main().place(1, 1, Matrix::translate(50, 50)).showFrame();
    load("offset", movie);
    auto clip = show("offset");
    // Offset is in the clip's own units and is applied before the scale: 2 × (50 + 10) = 120 and 2
    // × (60 + 10) = 140.
    clip->scaleX = 2;
    clip->offsetX = 10;
    renderStage();
    // Items at 2 × (50 + 10) = 120 to 140.
    EXPECT_FLOAT_EQ(120, clip->minMax.min.x);
    EXPECT_FLOAT_EQ(140, clip->minMax.max.x);
    // x = 125 falls inside 120 to 140, while x = 115 is left of it. y = 55 is within 50 to 60,
    // since y is not scaled.
    EXPECT_EQ(kRed, at(125, 55));
    EXPECT_EQ(kBlack, at(115, 55));
    EXPECT_FLOAT_EQ(10, clip->getTransformation()._20) << "the transformation adds the offset in pixels";
}

TEST_F(SpritePlayback, ClipReplacedAtAnOccupiedDepthAppearsByFrameChangeAndByJump)
{
    // Frame 1 places the leg straight onto the arm's depth, with no removal in between.
    Movie movie = creature();
    Timeline main;
    main.place(1, kArm, Matrix::translate(0, 0), "arm").showFrame();
    main.place(1, kLeg, Matrix::translate(0, 0), "leg").showFrame();
    // Replaces the creature's main timeline with two frames, keeping its symbol definitions.
    movie.main() = main;
    load("replace", movie);
    const struct
    {
        const char* how;
        bool jump;
    } cases[] = {{"frame change", false}, {"jump", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        Sprite clip("replace");
        EXPECT_EQ((std::vector<std::string>{"arm@1"}), childNames(clip));
        if (c.jump)
        {
            // A jump to frame 1 and a normal advance into it must both replace the arm with a leg
            // at the same depth.
            clip.timeline.gotoAndStop(1);
            clip.update(0);
        }
        else
        {
            clip.update(1.0 / 30);
        }
        EXPECT_EQ((std::vector<std::string>{"leg@1"}), childNames(clip));
        EXPECT_EQ(kLeg, clip.children[0]->baseSprite->id);
    }
}

TEST_F(SpritePlayback, TimelineStoppedOnItsLastFrameKeepsOneInstanceOfEachChild)
{
    // Frame 0 ("stand") places the head; frame 1 ("kick"), the last, adds the leg.
    Movie movie = creature();
    Timeline main;
    main.label("stand").place(1, kHead, Matrix::translate(0, 0), "head").showFrame();
    main.label("kick").place(2, kLeg, Matrix::translate(0, 0), "leg").showFrame();
    movie.main() = main;
    load("kick", movie);
    const struct
    {
        const char* how;
        bool label;
    } cases[] = {{"past the end without loop", false}, {"the last label without loop", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        Sprite clip("kick");
        if (c.label)
        {
            clip.timeline.playAnimation("kick", false);
            clip.update(0);
        }
        else
        {
            clip.timeline.loop = false;
            clip.update(1.0 / 30);
        }
        ASSERT_EQ((std::vector<std::string>{"head@1", "leg@2"}), childNames(clip)) << "the normal path";
        const auto leg = clip.children[1];
        // Later updates leave the timeline complete on frame 1 without rebuilding, so the leg
        // keeps its instance and is not added twice.
        for (int32_t tick = 0; tick < 3; ++tick)
        {
            clip.update(1.0 / 30);
            EXPECT_TRUE(clip.timeline.isComplete());
            EXPECT_EQ(1, clip.timeline.currentFrame);
            EXPECT_EQ((std::vector<std::string>{"head@1", "leg@2"}), childNames(clip));
            EXPECT_EQ(leg, clip.children[1]) << "the leg keeps its instance";
        }
    }
}

TEST_F(SpritePlayback, ChildThatOutlivesItsParentClipMeasuresAsUnplaced)
{
    // A child is unplaced when its area is the empty box, which is what a clip without a parent
    // clip measures.
    const auto unplaced = [](Sprite& child)
    {
        const auto area = child.getArea();
        return std::isinf(area.min.x) && area.min.x > 0 && std::isinf(area.max.x) && area.max.x < 0;
    };
    std::shared_ptr<Sprite> head;
    {
        Sprite clip("creature");
        head = clip.getMovieClip("head");
        EXPECT_FALSE(unplaced(*head)) << "while its parent clip places it";
    }
    // Destroying the parent clip clears the child's parent link, but the shared pointer keeps the
    // child alive.
    EXPECT_EQ(nullptr, head->moviClipParent);
    EXPECT_TRUE(unplaced(*head));

    // Frame 2 drops the arm: by a frame change, or by a jump to it.
    for (const bool jump : {false, true})
    {
        SCOPED_TRACE(jump ? "jump" : "frame change");
        Sprite clip("creature");
        const auto arm = clip.getMovieClip("arm");
        // Frame 1 still places the arm, so after one update the arm keeps its parent. Frame 2 then
        // drops it, either as the next frame or by a jump.
        clip.update(1.0 / 30);
        EXPECT_EQ(&clip, arm->moviClipParent) << "kept while frame 1 places it";
        if (jump)
        {
            clip.timeline.gotoAndStop(2);
            clip.update(0);
        }
        else
        {
            clip.update(1.0 / 30);
        }
        EXPECT_EQ(nullptr, clip.getMovieClip("arm"));
        EXPECT_EQ(nullptr, arm->moviClipParent);
        EXPECT_TRUE(unplaced(*arm));
    }
}

namespace
{

// The clips a clip holds, and each one's items as it was made (frame 0), added up once per clip object: the
// objects stay held, so a clip made anew is a new one.
int64_t madeSoFar(const Sprite& clip, std::set<std::shared_ptr<Sprite>>& seen)
{
    int64_t made = 0;
    for (const auto& child : clip.children)
    {
        if (seen.insert(child).second)
        {
            // Counts frame 0's items of the clip's symbol whatever frame the clip is on, which
            // matches what the import counts for making a clip.
            made += 1 + static_cast<int64_t>(child->baseSprite->frames[0]->shapeProxys.size());
        }
        made += madeSoFar(*child, seen);
    }
    return made;
}

} // namespace

TEST_F(SpritePlayback, TheImportCountsWhatMakingAClipAndPlayingItOnceThroughBuilds)
{
    // Clips 2 to 5 double a square; clip 6 places the doubling again in its second frame.
    Movie movie;
    movie.setFrameRate(30);
    movie.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 0, 0)));
    Timeline square;
    square.place(1, 1, Matrix::translate(0, 0)).showFrame();
    movie.defineSprite(2, square);
    for (int32_t id = 3; id <= 5; ++id)
    {
        Timeline twice;
        twice.place(1, id - 1, Matrix::translate(0, 0)).place(2, id - 1, Matrix::translate(20, 0)).showFrame();
        movie.defineSprite(id, twice);
    }
    Timeline again;
    // Placing symbol 5 again at depth 1 in frame 1 makes a second clip-5 tree, as the expected
    // total shows.
    again.place(1, 5, Matrix::translate(0, 0)).showFrame().place(1, 5, Matrix::translate(0, 0)).showFrame();
    movie.defineSprite(6, again);
    load("doubling", movie);
    extraSwf::swfDecoder::SwfImporter importer;
    // The importer decodes the authored bytes on its own; its clip expansion supplies the counts
    // compared below.
    importer.decode(movie.bytes(), 4.0, 0.1, [](extraSwf::swfDecoder::SwfImporter&) {});
    for (const int32_t id : {5, 6})
    {
        SCOPED_TRACE(id);
        Sprite clip("doubling", id);
        std::set<std::shared_ptr<Sprite>> seen;
        // Starts with the clip itself (1 plus its frame 0 items) and its children as made. Each
        // update then adds only the clips that update created.
        int64_t made = 1 + static_cast<int64_t>(clip.baseSprite->frames[0]->shapeProxys.size()) + madeSoFar(clip, seen);
        for (int32_t frame = 0; frame < clip.timeline.totalFrames; ++frame)
        {
            clip.update(1.0 / 30);
            made += madeSoFar(clip, seen);
        }
        // Clip 5 is 15 clips (1 + 2 + 4 + 8) counting themselves, plus 7 two-item clips (14 items)
        // and 8 squares (8 items): 15 + 14 + 8 = 37. Clip 6 is 1 + its one item, then 37 for each
        // of its two clip-5 trees: 2 + 37 + 37 = 76.
        EXPECT_EQ(id == 5 ? 37 : 76, made) << "8 squares and 15 clips of 37 instances, made once or twice";
        EXPECT_EQ(made, extraSwf::swfDecoder::ClipExpansion(importer).instancesOf(id));
    }
}

namespace
{

constexpr int32_t kDot = 20;
constexpr int32_t kRing = 21;

// The main timeline places a dot at each depth from 1 to count, 10 pixels apart; frame 1 replaces the dots at the
// odd depths by rings, frame 2 changes nothing, and the loop back to frame 0 brings the dots back.
Movie rows(int32_t count)
{
    Movie movie;
    movie.setFrameRate(30);
    movie.defineShape(1, rectShape(0, 0, 5, 5, rgba(255, 0, 0)));
    Timeline mark;
    mark.place(1, 1, Matrix::translate(0, 0)).showFrame();
    movie.defineSprite(kDot, mark);
    movie.defineSprite(kRing, mark);
    for (int32_t depth = 1; depth <= count; ++depth)
    {
        movie.main().place(depth, kDot, Matrix::translate(10.0 * depth, 0));
    }
    movie.main().showFrame();
    // Frame 1 first removes each odd dot, then places a ring there. Because the rings are added
    // after the even dots, they end up last in the child order.
    for (int32_t depth = 1; depth <= count; depth += 2)
    {
        movie.main().remove(depth).place(depth, kRing, Matrix::translate(10.0 * depth, 0));
    }
    movie.main().showFrame().showFrame();
    return movie;
}

// Each child as symbol@depth, in the order of children.
std::vector<std::string> layout(const Sprite& clip)
{
    std::vector<std::string> out;
    for (const auto& child : clip.children)
    {
        // Anything that is not a dot is printed as a ring, which covers the only two symbols rows
        // uses.
        out.push_back((child->baseSprite->id == kDot ? "dot@" : "ring@") + std::to_string(child->depth));
    }
    return out;
}

// The children of depths from first to count in steps of 2.
std::vector<std::string> every2(const std::string& symbol, int32_t first, int32_t count)
{
    std::vector<std::string> out;
    for (int32_t depth = first; depth <= count; depth += 2)
    {
        out.push_back(symbol + "@" + std::to_string(depth));
    }
    return out;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Checks only min.x, which is enough to tell an empty box from a placed one in these tests.
bool unplaced(const com::helpers::MinMax& area)
{
    return std::isinf(area.min.x) && area.min.x > 0;
}

// Moves the child to depth, as its placing frame would.
void moveTo(Sprite& child, int32_t depth)
{
    child.setInstaceInfo(
        extraSwf::swfDecoder::MovieClipProxy(child.baseSprite->id, depth, std::nullopt, PlaceType::Sprite));
}

// The movie loaded as name, added again as copy, with frame 0 of its main timeline listing these records (symbol and
// depth) after its own: the import makes no records that share a depth, and playback must take them as they come.
void addWithRecords(const std::string& name, const std::string& copy,
                    std::initializer_list<std::pair<int32_t, int32_t>> records)
{
    const auto& movie = *SwfDB::get_i()->getData(name);
    // Copies the main sprite (id -1) and its frame 0, so the added records change only the copy
    // and not the movie loaded as name.
    auto main = std::make_shared<extraSwf::display::SpriteDrawInfo>(*movie.getSprite(-1));
    auto first = std::make_shared<extraSwf::swfDecoder::Frame>(*main->frames[0]);
    for (const auto& [symbol, depth] : records)
    {
        first->currentMovieClips.push_back(
            std::make_shared<extraSwf::swfDecoder::MovieClipProxy>(symbol, depth, std::nullopt, PlaceType::Sprite));
    }
    main->frames[0] = first;
    SwfDB::get_i()->add(kit::copyOfMovie(movie, copy, {main}));
}

// A frame of one clip item for each symbol and depth, in their order.
std::shared_ptr<extraSwf::swfDecoder::Frame> clipItems(std::initializer_list<std::pair<int32_t, int32_t>> pairs)
{
    auto frame = std::make_shared<extraSwf::swfDecoder::Frame>();
    for (const auto& [symbol, depth] : pairs)
    {
        auto record = std::make_shared<extraSwf::swfDecoder::format::PlaceObject>();
        record->characterId = symbol;
        record->depth = depth;
        frame->shapeProxys.push_back(std::make_shared<extraSwf::swfDecoder::PlaceDisplay>(record, PlaceType::Sprite));
    }
    return frame;
}

// Below and above the number of children from which a clip looks them up in a table.
constexpr int32_t kChildCounts[] = {5, 40};

} // namespace

TEST_F(SpritePlayback, ManyChildrenAreKeptReplacedDrawnAndMeasuredByDepthAndSymbol)
{
    for (const int32_t count : kChildCounts)
    {
        SCOPED_TRACE(count);
        load("rows", rows(count));
        auto clip = show("rows");
        ASSERT_EQ(static_cast<size_t>(count), clip->children.size());
        std::vector<std::shared_ptr<Sprite>> evens;
        for (const auto& child : clip->children)
        {
            if (child->depth % 2 == 0)
            {
                evens.push_back(child);
            }
        }
        // The even dots were made first and are never removed, so they must stay as the leading
        // children, in their original order.
        const auto keptEvens = [&] { return std::equal(evens.begin(), evens.end(), clip->children.begin()); };
        const struct
        {
            const char* step;
            std::vector<std::string> children;
        } steps[] = {
            {"frame 1 removes the odd dots, then adds rings",
             joined(every2("dot", 2, count), every2("ring", 1, count))},
            {"frame 2 changes nothing", joined(every2("dot", 2, count), every2("ring", 1, count))},
            {"the loop drops the rings, keeps the even dots and makes the odd ones anew",
             joined(every2("dot", 2, count), every2("dot", 1, count))},
        };
        for (const auto& step : steps)
        {
            SCOPED_TRACE(step.step);
            clip->update(1.0 / 30);
            EXPECT_EQ(step.children, layout(*clip));
            EXPECT_TRUE(keptEvens()) << "the even dots keep their instances, first in the order";
            EXPECT_EQ(count, renderStage()) << "one draw a child";
            for (const auto& child : clip->children)
            {
                const auto area = child->getArea();
                EXPECT_FLOAT_EQ(10.0f * static_cast<float>(child->depth), area.min.x) << child->depth;
                // minMax comes from the last render, so a child's drawn left edge must equal its
                // measured one, 10 × depth.
                EXPECT_FLOAT_EQ(area.min.x, child->minMax.min.x) << "drawn where it measures";
            }
        }
        clip->removeFromParent();
        SwfDB::get_i()->clear();
    }
}

TEST_F(SpritePlayback, OfChildrenSharingADepthTheFirstIsDrawnMeasuredRemovedAndKept)
{
    for (const int32_t count : kChildCounts)
    {
        SCOPED_TRACE(count);
        load("rows", rows(count));
        auto clip = show("rows");
        const auto first = clip->children[0];
        const auto second = clip->children[1];
        // Puts the dot from depth 2 onto depth 1 as well. For count 5 the children are then dot@1,
        // dot@1, dot@3, dot@4, dot@5, and 4 are drawn.
        moveTo(*second, 1);
        EXPECT_EQ(count - 1, renderStage()) << "the second dot at depth 1 is not drawn, and none is at depth 2";
        EXPECT_TRUE(std::isinf(second->minMax.min.x));
        EXPECT_FALSE(unplaced(first->getArea()));
        EXPECT_TRUE(unplaced(second->getArea())) << "no item places it";

        clip->update(1.0 / 30);
        EXPECT_EQ(nullptr, first->moviClipParent) << "frame 1's removal at depth 1 takes the first dot there";
        // For count 5: dot@1 (the moved dot), dot@4, ring@1, ring@3, ring@5. The removal at depth
        // 1 took only the first of the two dots there.
        EXPECT_EQ(joined(joined({"dot@1"}, every2("dot", 4, count)), every2("ring", 1, count)), layout(*clip));
        EXPECT_EQ(count - 1, renderStage()) << "the second dot is the first at depth 1 now, but frame 1 places a ring";

        clip->update(1.0 / 30);
        clip->update(1.0 / 30);
        // For count 5: dot@1, dot@4, dot@2, dot@3, dot@5. The moved dot stays first and is drawn
        // again, and frame 0 makes new dots at every depth it lacks.
        EXPECT_EQ(joined(joined({"dot@1"}, every2("dot", 4, count)), joined({"dot@2"}, every2("dot", 3, count))),
                  layout(*clip))
            << "the loop keeps the first child at depth 1, a dot as frame 0 places, and drops the ring there";
        EXPECT_EQ(second, clip->getMovieClipAt(0));
        EXPECT_EQ(count, renderStage());
        EXPECT_FALSE(unplaced(second->getArea()));
        clip->removeFromParent();
        SwfDB::get_i()->clear();
    }
}

TEST_F(SpritePlayback, ChildLookupFollowsChildrenThatChangeDuringAPass)
{
    load("rows", rows(40));
    Sprite clip("rows");
    const auto& children = clip.children;
    // Each item's index in the list is its enum value, and find(index) returns the child that
    // matches that item's symbol and depth, or null.
    const auto items = clipItems({{kDot, 4}, {kRing, 4}, {kDot, 1}, {kDot, 2}, {kDot, 40}, {kRing, 1}});
    enum Item : std::size_t
    {
        Dot4,
        Ring4,
        Dot1,
        Dot2,
        Dot40,
        Ring1
    };
    extraSwf::display::ChildLookup lookup(clip, *items);
    EXPECT_EQ(children[3], lookup.find(Dot4));
    EXPECT_EQ(nullptr, lookup.find(Ring4));

    // The lookup is built once before these moves, so these checks show it follows depth changes
    // made after construction.
    moveTo(*children[3], 41);
    EXPECT_EQ(nullptr, lookup.find(Dot4)) << "moved away";
    moveTo(*children[39], 4);
    EXPECT_EQ(children[39], lookup.find(Dot4)) << "moved there";
    EXPECT_EQ(nullptr, lookup.find(Dot40));

    // Frame 1 removes the first child at each odd depth, then adds a ring there.
    clip.update(1.0 / 30);
    ASSERT_EQ(40u, children.size());
    EXPECT_EQ(nullptr, lookup.find(Dot1)) << "removed";
    EXPECT_EQ(children[0], lookup.find(Dot2)) << "moved to the front";
    EXPECT_EQ(children[19], lookup.find(Dot4)) << "the last dot left";
    EXPECT_EQ(children[20], lookup.find(Ring1)) << "added, the first ring";
}

TEST_F(SpritePlayback, RecordsSharingADepthAddAChildForEachOtherSymbolAtEveryJump)
{
    for (const int32_t count : kChildCounts)
    {
        SCOPED_TRACE(count);
        load("rows", rows(count));
        // Frame 0 lists a ring at depth 2 twice after the dot there, and the dot at depth 3 again.
        addWithRecords("rows", "shared", {{kRing, 2}, {kRing, 2}, {kDot, 3}});
        Sprite clip("shared");
        const auto dots = clip.children;
        // Of the three added records only one ring is made: the second ring at depth 2 is a
        // duplicate, and the dot at depth 3 is a symbol already there.
        EXPECT_EQ(joined(layout(Sprite("rows")), {"ring@2"}), layout(clip)) << "one ring, no second dot";
        std::shared_ptr<Sprite> ring = clip.children.back();
        for (int32_t jump = 0; jump < 2; ++jump)
        {
            SCOPED_TRACE(jump);
            clip.timeline.gotoAndPlay(0);
            clip.update(0);
            EXPECT_EQ(layout(clip), joined(layout(Sprite("rows")), {"ring@2"})) << "one ring, no second dot";
            // dots was taken after construction and so ends with the ring; only the elements
            // before it must keep their instances.
            EXPECT_TRUE(std::equal(dots.begin(), dots.end() - 1, clip.children.begin())) << "the dots stay";
            EXPECT_NE(ring, clip.children.back()) << "the ring, second at its depth, is made anew";
            ring = clip.children.back();
        }
        SwfDB::get_i()->clear();
    }
}

// Each change of a clip's children counts once: the addition of a child, a frame's removals, a move or a new name of
// a child. Telling a child the depth and the name it has changes nothing, and so costs the clip's matches nothing.
TEST_F(SpritePlayback, EachChangeOfTheChildrenCountsOnce)
{
    Sprite clip("creature");
    EXPECT_EQ(2u, clip.childrenChanges()) << "the head and the arm added";
    Sprite& head = *clip.children[0];
    const auto tell = [&](int32_t depth, std::optional<extraSwf::swfDecoder::ImportString> name)
    { head.setInstaceInfo(extraSwf::swfDecoder::MovieClipProxy(kHead, depth, std::move(name), PlaceType::Sprite)); };
    const struct
    {
        const char* step;
        std::function<void()> change;
        uint64_t changes;
    } steps[] = {
        {"the head told its depth and name", [&] { tell(1, "head"); }, 0},
        {"the head renamed", [&] { tell(1, "top"); }, 1},
        {"the head unnamed", [&] { tell(1, std::nullopt); }, 1},
        {"the head told again that it has no name", [&] { tell(1, std::nullopt); }, 0},
        {"the head moved", [&] { tell(3, std::nullopt); }, 1},
        {"frame 1, which changes no child", [&] { clip.update(1.0 / 30); }, 0},
        {"frame 2, which removes the arm and adds the leg", [&] { clip.update(1.0 / 30); }, 2},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        const uint64_t before = clip.childrenChanges();
        step.change();
        EXPECT_EQ(step.changes, clip.childrenChanges() - before);
    }
    // The head, moved to depth 3 with no name, still comes first, before the leg that frame 2
    // placed at depth 2.
    EXPECT_EQ((std::vector<std::string>{"?@3", "leg@2"}), childNames(clip));
}

// Of each choice of depths a movie may make (in order, crowding one fixed hash, spread over every depth), with one
// clip at each depth: the main timeline (of one frame, so rebuilt at every update) drawn three times, its area, and
// the area of each child in turn compare each key once or twice, not the thousands a flooded table would.
TEST_F(SpritePlayback, NoChoiceOfDepthsMakesPlaybackCompareMoreKeysThanItHandles)
{
    constexpr int32_t kCount = 2000;
    std::vector<int32_t> ownSymbols(kCount);
    // Gives each of the 2000 depths its own symbol, 100 to 2099, for the case where symbol and
    // depth together crowd the hash.
    std::iota(ownSymbols.begin(), ownSymbols.end(), 100);
    const struct
    {
        const char* depths;
        std::vector<int32_t> symbols;
        std::vector<int32_t> depthOfEach;
    } cases[] = {
        {"in order", {kDot}, swftest::depthsInOrder(kCount)},
        {"crowding one hash", {kDot}, swftest::depthsCrowdingFibonacci(kCount)},
        {"crowding one hash with their symbols", ownSymbols, swftest::pairDepthsCrowdingFibonacci(ownSymbols)},
        {"spread", {kDot}, swftest::depthsSpread(kCount)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.depths);
        Movie movie;
        movie.defineShape(1, rectShape(0, 0, 5, 5, rgba(255, 0, 0)));
        Timeline mark;
        mark.place(1, 1, Matrix::translate(0, 0)).showFrame();
        std::vector<std::pair<int32_t, int32_t>> placed;
        for (std::size_t k = 0; k < c.depthOfEach.size(); ++k)
        {
            // The k-th depth gets the k-th symbol (cycling when only kDot is used). The pairs are
            // then sorted so the timeline places them in depth order.
            placed.emplace_back(c.depthOfEach[k], c.symbols[k % c.symbols.size()]);
        }
        std::sort(placed.begin(), placed.end());
        for (const int32_t symbol : c.symbols)
        {
            movie.defineSprite(symbol, mark);
        }
        for (const auto& [depth, symbol] : placed)
        {
            // x is depth % 1000, so children overlap on screen. Only the counts and the placement
            // matter here.
            movie.main().place(depth, symbol, Matrix::translate(depth % 1000, 0));
        }
        movie.main().showFrame();
        load("chosen", movie);
        auto clip = show("chosen");
        // probes() is read as a running total, so the difference covers only this case's three
        // updates with renders, the area and the child areas.
        const uint64_t before = extraSwf::display::KeyIndex::probes();
        for (int32_t frame = 0; frame < 3; ++frame)
        {
            clip->update(1.0 / 30);
            EXPECT_EQ(kCount, renderStage()) << "one draw a child";
        }
        com::helpers::MinMax area;
        clip->calculateArea(area, false, kha::math::FastMatrix4::identity());
        for (const auto& child : clip->children)
        {
            EXPECT_FALSE(unplaced(child->getArea()));
        }
        // Five passes, each over the clip's children and its frame's records or items.
        EXPECT_LE(extraSwf::display::KeyIndex::probes() - before, uint64_t{5 * 2 * 2 * kCount});
        // Removes the clip from the stage before clearing the store, so the next case starts with
        // an empty stage and no loaded movies.
        clip->removeFromParent();
        SwfDB::get_i()->clear();
    }
}
