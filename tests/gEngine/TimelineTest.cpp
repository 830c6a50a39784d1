/*
 * Drives the Timeline frame clock and checks what each step leaves in its public fields. A
 * timeline is built from a frame time, a frame count and an optional label list; update then adds
 * elapsed time, and expectStep compares currentFrame, playing, frameChange, frameJump and
 * frameSkiped against a Step. Labels split the frames into named ranges that playAnimation,
 * gotoAndPlay, gotoAndStop and interchange move into. Most tests assign loop, currentFrame or
 * frameRate directly after construction or after playAnimation, because playAnimation sets loop
 * and the starting frame itself.
 */
#include "com/gEngine/helper/Timeline.h"

#include "lang/Error.h"
#include "kit/Errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using com::gEngine::Label;
using com::gEngine::LabelList;
using com::gEngine::helper::Timeline;

namespace
{

constexpr double kFrameTime = 1.0 / 30.0;
// Half of kFrameTime, so two updates of kTick make exactly one frame.
constexpr double kTick = 1.0 / 60.0;

// Builds the list in the order given; the tests give rising frames, and a label's range ends one
// frame before the next label's, as labelEnd("walk") == 4 with "jump" at 5 shows.
std::shared_ptr<LabelList> labels(std::initializer_list<std::pair<const char*, int32_t>> entries)
{
    auto list = std::make_shared<LabelList>();
    for (const auto& [text, frame] : entries)
    {
        list->push_back(std::make_shared<Label>(text, frame));
    }
    return list;
}

// frameSkiped counts the frames passed beyond the first in one update: 2.5 frames from 0 lands on
// 2 with 1 skipped, and 3 frames from 9 with a wrap skips 2.
struct Step
{
    int32_t frame;
    bool playing;
    bool frameChange;
    bool frameJump;
    int32_t frameSkiped;
};

// EXPECT rather than ASSERT, so every mismatching field of a step is reported.
void expectStep(const Timeline& timeline, const Step& step)
{
    EXPECT_EQ(timeline.currentFrame, step.frame);
    EXPECT_EQ(timeline.playing, step.playing);
    EXPECT_EQ(timeline.frameChange, step.frameChange);
    EXPECT_EQ(timeline.frameJump, step.frameJump);
    EXPECT_EQ(timeline.frameSkiped, step.frameSkiped);
}

} // namespace

TEST(Timeline, NewTimelinePlaysWholeRangeFromFrameZero)
{
    // A fresh timeline already counts as having jumped to frame 0, loops and has no animation
    // selected.
    Timeline timeline(kFrameTime, 4, nullptr);
    expectStep(timeline, {0, true, false, true, 0});
    EXPECT_TRUE(timeline.loop);
    EXPECT_FALSE(timeline.currentAnimation.has_value());
    EXPECT_FALSE(timeline.isComplete());
}

// At 1/30 s a frame and 1/60 s a tick, every second tick advances one frame; a looping timeline of four
// frames wraps from its last frame to frame 0 with frameJump, a non-looping one stops on its last frame.
TEST(Timeline, TicksOfHalfAFrameAdvanceEverySecondTick)
{
    // The first seven ticks reach the last frame alike; the ends differ.
    const std::vector<Step> common = {
        {0, true, false, false, 0}, {1, true, true, false, 0}, {1, true, false, false, 0}, {2, true, true, false, 0},
        {2, true, false, false, 0}, {3, true, true, false, 0}, {3, true, false, false, 0}};
    // Only the last three ticks differ: a loop wraps to 0 with frameJump on tick 8, while a
    // non-loop stops on frame 3, reporting frameChange once and then nothing.
    struct Case
    {
        bool loop;
        std::vector<Step> end;
    };
    const Case cases[] = {
        {true, {{0, true, true, true, 0}, {0, true, false, false, 0}, {1, true, true, false, 0}}},
        {false, {{3, false, true, false, 0}, {3, false, false, false, 0}, {3, false, false, false, 0}}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.loop ? "loop" : "no loop");
        Timeline timeline(kFrameTime, 4, nullptr);
        timeline.loop = testCase.loop;
        std::vector<Step> steps = common;
        steps.insert(steps.end(), testCase.end.begin(), testCase.end.end());
        for (size_t tick = 0; tick < steps.size(); ++tick)
        {
            SCOPED_TRACE("tick " + std::to_string(tick + 1));
            timeline.update(kTick);
            expectStep(timeline, steps[tick]);
        }
        // Only the stopped, non-looping timeline is complete.
        EXPECT_EQ(timeline.isComplete(), !testCase.loop);
    }
}

TEST(Timeline, LargeStepsAdvanceSeveralFramesAndCarryTheRemainder)
{
    struct Case
    {
        const char* name;
        int32_t startFrame;
        bool loop;
        double frames; // dt in frame times
        Step expected;
        double remainder; // in frame times
    };
    // With 10 frames, a wrap lands on the first frame whatever the overshoot: 3 frames from 9
    // gives 0, not 2, and only the fraction below a whole frame (0.25) is carried in currentTime.
    const Case cases[] = {
        {"one frame", 0, true, 1.0, {1, true, true, false, 0}, 0.0},
        {"two and a half", 0, true, 2.5, {2, true, true, false, 1}, 0.5},
        {"below one frame", 0, true, 0.75, {0, true, false, false, 0}, 0.75},
        {"wrap drops overshoot", 9, true, 3.0, {0, true, true, true, 2}, 0.0},
        {"wrap keeps remainder", 9, true, 3.25, {0, true, true, true, 2}, 0.25},
        {"end without loop", 9, false, 3.0, {9, false, true, false, 2}, 0.0},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // Frame time 1/4 s keeps every value exact in binary.
        Timeline timeline(0.25, 10, nullptr);
        timeline.loop = testCase.loop;
        timeline.currentFrame = testCase.startFrame;
        timeline.update(testCase.frames * 0.25);
        expectStep(timeline, testCase.expected);
        EXPECT_DOUBLE_EQ(timeline.currentTime, testCase.remainder * 0.25);
    }
}

// A step of more frames than the frame index can count (a huge dt or a tiny frame time) advances by the
// largest count, lands where any step past the end lands and drops the remainder; the next step is normal.
TEST(Timeline, StepsBeyondTheFrameCounterSaturate)
{
    // One below the int32_t maximum, consistent with frameSkiped being the frames advanced minus
    // one when the advance saturates.
    constexpr int32_t kMostSkipped = std::numeric_limits<int32_t>::max() - 1;
    struct Case
    {
        const char* name;
        double frameTime;
        double dt;
        bool loop;
        const char* animation;
        Step expected;
    };
    // "idle" covers frames 0 to 3; its range ends before the timeline's last frame, so stopping
    // there counts as a jump.
    const Case cases[] = {
        {"huge step, loop", 0.25, 1e300, true, nullptr, {0, true, true, true, kMostSkipped}},
        {"tiny frame time, no loop", 1e-300, kTick, false, nullptr, {9, false, true, false, kMostSkipped}},
        {"huge step in a label's range, no loop", 0.25, 1e300, false, "idle", {3, false, true, true, kMostSkipped}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Timeline timeline(testCase.frameTime, 10, labels({{"idle", 0}, {"run", 4}}));
        if (testCase.animation)
        {
            // playAnimation sets loop itself, so the case's loop is applied after it.
            timeline.playAnimation(testCase.animation, testCase.loop);
        }
        timeline.loop = testCase.loop;
        timeline.currentFrame = 2;
        timeline.update(testCase.dt);
        expectStep(timeline, testCase.expected);
        EXPECT_EQ(timeline.currentTime, 0.0);
        // frameRate holds the frame time here; 0.25 makes the next update exactly one frame,
        // showing that the saturated step left nothing behind: a loop moves on by one, a stopped
        // timeline stays put.
        timeline.frameRate = 0.25;
        timeline.update(0.25);
        const int32_t next = testCase.expected.frame + (testCase.loop ? 1 : 0);
        expectStep(timeline, {next, testCase.loop, testCase.loop, false, 0});
    }
}

// After gotoAndStop, update only clears frameChange and frameJump: no time accumulates and the
// frame stays 6.
TEST(Timeline, StoppedTimelineOnlyClearsItsFlags)
{
    Timeline timeline(0.25, 10, nullptr);
    timeline.update(0.5);
    timeline.gotoAndStop(6);
    EXPECT_TRUE(timeline.frameJump);
    timeline.update(10.0);
    expectStep(timeline, {6, false, false, false, 0});
    EXPECT_EQ(timeline.currentTime, 0.0);
}

TEST(Timeline, GotoAndPlayRestartsTheClockAtTheFrame)
{
    Timeline timeline(0.25, 10, nullptr);
    // Leaves half a frame in currentTime, which gotoAndPlay must clear to 0.
    timeline.update(0.125);
    timeline.stop();
    timeline.gotoAndPlay(7);
    expectStep(timeline, {7, true, false, true, 0});
    EXPECT_EQ(timeline.currentTime, 0.0);
    timeline.update(0.25);
    expectStep(timeline, {8, true, true, false, 0});
}

TEST(Timeline, LabelRangesLoopOrStopAtTheirEnds)
{
    Timeline timeline(0.25, 10, labels({{"walk", 0}, {"jump", 5}}));

    timeline.playAnimation("walk");
    EXPECT_EQ(timeline.firstFrame, 0);
    EXPECT_EQ(timeline.lastFrame, 4);
    timeline.currentFrame = 4;
    // 1.5 frames from frame 4, the end of "walk" (0 to 4), wrap to the range start 0.
    timeline.update(0.375);
    // The end of a range before the last frame drops the remainder and counts as a jump.
    expectStep(timeline, {0, true, true, true, 0});
    EXPECT_EQ(timeline.currentTime, 0.0);

    timeline.playAnimation("jump", false);
    EXPECT_EQ(timeline.firstFrame, 5);
    EXPECT_EQ(timeline.lastFrame, 9);
    EXPECT_EQ(timeline.currentFrame, 5);
    EXPECT_TRUE(timeline.frameJump);
    timeline.currentFrame = 9;
    timeline.update(0.25);
    // The last label's range ends at the timeline's end: stopped on frame 9, no jump.
    expectStep(timeline, {9, false, true, false, 0});
    EXPECT_TRUE(timeline.isComplete());
}

// Frame 1 lies outside "jump" (5 to 9); the next advance brings it back to 5 as a jump.
TEST(Timeline, GotoOutsideTheRangeReturnsAtTheNextAdvance)
{
    Timeline timeline(0.25, 10, labels({{"walk", 0}, {"jump", 5}}));
    timeline.playAnimation("jump");
    timeline.gotoAndPlay(1);
    timeline.update(0.25);
    expectStep(timeline, {5, true, true, true, 0});
}

TEST(Timeline, PlayAnimationKeepsTheRunningAnimationUnlessForced)
{
    Timeline timeline(0.25, 10, labels({{"walk", 0}, {"jump", 5}}));
    // Two frames of "jump" from 5 reach 7.
    timeline.playAnimation("jump", true);
    timeline.update(0.5);
    ASSERT_EQ(timeline.currentFrame, 7);

    // Asking for the running animation again changes nothing, not even loop, unless the third
    // argument forces a restart.
    timeline.playAnimation("jump", false);
    EXPECT_EQ(timeline.currentFrame, 7);
    EXPECT_TRUE(timeline.loop) << "the running animation keeps its loop flag";
    EXPECT_FALSE(timeline.frameJump);

    timeline.playAnimation("jump", false, true);
    EXPECT_EQ(timeline.currentFrame, 5);
    EXPECT_FALSE(timeline.loop);
    EXPECT_TRUE(timeline.frameJump);

    // A one-shot that ended restarts when asked for again.
    timeline.currentFrame = 9;
    timeline.update(0.25);
    ASSERT_TRUE(timeline.isComplete());
    timeline.playAnimation("jump", false);
    EXPECT_EQ(timeline.currentFrame, 5);
    EXPECT_TRUE(timeline.playing);
}

TEST(Timeline, LabelLookups)
{
    // "jump" and "Jump" are separate labels, so lookups are case-sensitive.
    Timeline timeline(0.25, 10, labels({{"walk", 0}, {"jump", 5}, {"Jump", 8}}));
    EXPECT_EQ(timeline.labelEnd("walk"), 4);
    EXPECT_EQ(timeline.labelEnd("jump"), 7);
    EXPECT_EQ(timeline.labelEnd("Jump"), 9) << "the last label ends at the last frame";
    EXPECT_TRUE(timeline.hasLabel("Jump"));
    EXPECT_FALSE(timeline.hasLabel("JUMP"));
    EXPECT_EQ(timeline.labelFrame("jump")->frame, 5);
    // labelFrameAt matches only a label's own frame, not the frames of its range.
    EXPECT_EQ(timeline.labelFrameAt(5), "jump");
    EXPECT_EQ(timeline.labelFrameAt(6), std::nullopt);

    // An update that passed over frame 5 reports its label although the frame is beyond it.
    timeline.currentFrame = 3;
    // Three frames from 3 pass frame 5; the next step, 6 to 7, passes no label.
    timeline.update(0.75);
    ASSERT_EQ(timeline.currentFrame, 6);
    EXPECT_EQ(timeline.currentLabel(), "jump");
    timeline.update(0.25);
    EXPECT_EQ(timeline.currentLabel(), std::nullopt);
}

TEST(Timeline, InterchangeKeepsTheOffsetInTheNewRange)
{
    // "walk" covers 0 to 4, so two frames in leaves offset 2.
    Timeline timeline(0.25, 10, labels({{"walk", 0}, {"run", 5}}));
    timeline.playAnimation("walk", false);
    timeline.update(0.5);
    // Offset 2 in "run" (5 to 9) gives frame 7; loop keeps the value set for "walk".
    timeline.interchange("run");
    EXPECT_EQ(timeline.currentFrame, 7);
    EXPECT_EQ(timeline.firstFrame, 5);
    EXPECT_EQ(timeline.lastFrame, 9);
    EXPECT_FALSE(timeline.loop);
    EXPECT_TRUE(timeline.frameJump);
}

TEST(Timeline, MissingLabelRaisesItsMessage)
{
    // Covers both a list without the label and no list at all.
    for (const auto& list : {labels({{"walk", 0}}), std::shared_ptr<LabelList>()})
    {
        Timeline timeline(0.25, 10, list);
        EXPECT_EQ("label flynot found", kit::errorOf([&] { timeline.playAnimation("fly"); }));
        EXPECT_THROW(timeline.labelEnd("fly"), lang::Error);
        EXPECT_THROW(timeline.interchange("fly"), lang::Error);
        // A failed playAnimation leaves no animation selected.
        EXPECT_FALSE(timeline.currentAnimation.has_value());
    }
}

// With zero frames every update stays on 0; a non-looping timeline stops, a looping one keeps
// playing.
TEST(Timeline, EmptyTimelineStaysOnFrameZero)
{
    for (bool loop : {true, false})
    {
        SCOPED_TRACE(loop);
        Timeline timeline(0.25, 0, nullptr);
        timeline.loop = loop;
        timeline.update(0.5);
        EXPECT_EQ(timeline.currentFrame, 0);
        EXPECT_EQ(timeline.playing, loop);
    }
}
