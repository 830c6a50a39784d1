#include "kha/Scheduler.h"

#include "kit/HandClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr double T = 1.0 / 60.0;

struct Frame
{
    double delta;   // real seconds since the previous frame
    double advance; // expected scheduler advance
    int32_t ticks;  // expected runs of the 1/60 s task
};

struct FramesCase
{
    std::string name;
    int32_t hz;
    bool vsync;
    std::vector<Frame> frames;
};

// Drives the scheduler by hand: a task of period 1/60 s added at time 0, then one executeFrame per row.
class SchedulerFrames : public ::testing::TestWithParam<FramesCase>
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<kit::HandClock>();
        kha::Scheduler::setRefreshRate(GetParam().hz);
        kha::Scheduler::setVsync(GetParam().vsync);
        kha::Scheduler::start(clock);
        kha::Scheduler::addTimeTask(
            [this]
            {
                ++ticks;
                seen.push_back(kha::Scheduler::time());
            },
            0, T);
    }

    void TearDown() override
    {
        kha::Scheduler::setRefreshRate(60);
        kha::Scheduler::setVsync(true);
        kha::Scheduler::start(std::make_shared<kit::HandClock>());
    }

    std::shared_ptr<kit::HandClock> clock;
    int32_t ticks = 0;
    std::vector<double> seen;
};

TEST_P(SchedulerFrames, AdvancesAndTicksAsTabled)
{
    double expectedTime = 0;
    int32_t row = 0;
    for (const Frame& frame : GetParam().frames)
    {
        SCOPED_TRACE("frame " + std::to_string(row++));
        ticks = 0;
        seen.clear();
        clock->seconds += frame.delta;
        kha::Scheduler::executeFrame();
        expectedTime += frame.advance;
        EXPECT_NEAR(kha::Scheduler::time(), expectedTime, 1e-12);
        EXPECT_EQ(ticks, frame.ticks);
        // Every tick of a frame sees the frame's end time.
        for (double time : seen)
        {
            EXPECT_EQ(time, kha::Scheduler::time());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerFrames,
    ::testing::Values(
        // The history of snapped deltas starts at 0: the first two frames advance by s/3 and 2s/3.
        FramesCase{"Steady60Hz", 60, true, {{T, T / 3, 1}, {T, 2 * T / 3, 1}, {T, T, 1}, {T, T, 1}, {T, T, 1}}},
        FramesCase{"Display120Hz",
                   120,
                   true,
                   {{T / 2, T / 6, 1},
                    {T / 2, T / 3, 0},
                    {T / 2, T / 2, 1},
                    {T / 2, T / 2, 0},
                    {T / 2, T / 2, 1},
                    {T / 2, T / 2, 0}}},
        // 57 to 63 Hz count as 60.
        FramesCase{"Display59HzCountsAs60", 59, true, {{T, T / 3, 1}, {T, 2 * T / 3, 1}, {T, T, 1}}},
        FramesCase{
            "Display63HzCountsAs60", 63, true, {{1.0 / 63, T / 3, 1}, {1.0 / 63, 2 * T / 3, 1}, {1.0 / 63, T, 1}}},
        // A frame within a sixteenth of a period of a whole number of periods counts as that many, as frames
        // the display held do: 2.03T and 1.96T as 2T, 0.97T as T. Frames far from one keep their measured
        // time: 0.4T and 3.2T.
        FramesCase{"SnappingToHeldFrames",
                   60,
                   true,
                   {{2.03 * T, 2 * T / 3, 1},
                    {0.97 * T, T, 1},
                    {1.96 * T, 5 * T / 3, 2},
                    {0.4 * T, 3.4 * T / 3, 1},
                    {3.2 * T, 5.6 * T / 3, 2}}},
        // A stall of 2 s: the frame advances by exactly 0.5 s and runs 30 ticks; later frames are normal.
        FramesCase{"Stall2s", 60, true, {{T, T / 3, 1}, {T, 2 * T / 3, 1}, {T, T, 1}, {2.0, 0.5, 30}, {T, T, 1}}},
        // A long first frame runs 31 ticks: the first is due at the frame's start.
        FramesCase{"LongFirstFrame", 60, true, {{1.5, 0.5, 31}, {T, T / 3, 0}, {T, 2 * T / 3, 1}, {T, T, 1}}},
        FramesCase{
            "NegativeDeltaAdvancesNothing", 60, true, {{T, T / 3, 1}, {-0.25 * T, 0, 0}, {0.25 * T + T, 2 * T / 3, 1}}},
        // Without vertical sync the advance is the mean of the last three measured deltas.
        FramesCase{"NoVsyncMean", 60, false, {{0.03, 0.01, 1}, {0.03, 0.02, 1}, {0.03, 0.03, 2}, {0.045, 0.035, 2}}}),
    [](const ::testing::TestParamInfo<FramesCase>& param) { return param.param.name; });

class SchedulerTasks : public ::testing::Test
{
protected:
    void SetUp() override { kha::Scheduler::start(clock); }
    void TearDown() override { kha::Scheduler::start(std::make_shared<kit::HandClock>()); }

    void frames(int32_t count)
    {
        for (int32_t index = 0; index < count; ++index)
        {
            clock->seconds += T;
            kha::Scheduler::executeFrame();
        }
    }

    std::shared_ptr<kit::HandClock> clock = std::make_shared<kit::HandClock>();
};

TEST_F(SchedulerTasks, StartOffsetPeriodAndDurationBoundTheRuns)
{
    std::vector<double> onceAt, repeatedAt, boundedAt;
    kha::Scheduler::addTimeTask([&] { onceAt.push_back(kha::Scheduler::time()); }, 0.05);
    kha::Scheduler::addTimeTask([&] { repeatedAt.push_back(kha::Scheduler::time()); }, 0, 0.1);
    kha::Scheduler::addTimeTask([&] { boundedAt.push_back(kha::Scheduler::time()); }, 0, 0.1, 0.25);
    frames(60);
    EXPECT_EQ(onceAt.size(), 1u);
    EXPECT_GE(onceAt.at(0), 0.05);
    // Scheduler time after 60 frames is 59 periods and 1/3 + 2/3 of the first: 0.98333 s; due 0, 0.1 ... 0.9.
    EXPECT_EQ(repeatedAt.size(), 10u);
    // Due 0, 0.1 and 0.2; the next due time 0.3 reaches start + duration.
    EXPECT_EQ(boundedAt.size(), 3u);
}

TEST_F(SchedulerTasks, RemovingByIdAndByGroupStopsExactlyThoseTasks)
{
    int32_t a = 0, b = 0, c = 0, self = 0;
    int32_t group = kha::Scheduler::generateGroupId();
    EXPECT_NE(group, 0);
    int32_t idA = kha::Scheduler::addTimeTask([&] { ++a; }, 0, T);
    kha::Scheduler::addTimeTaskToGroup(
        group, [&] { ++b; }, 0, T);
    kha::Scheduler::addTimeTask([&] { ++c; }, 0, T);
    int32_t selfId = -1;
    selfId = kha::Scheduler::addTimeTask(
        [&]
        {
            ++self;
            kha::Scheduler::removeTimeTask(selfId);
        },
        0, T);
    frames(3);
    kha::Scheduler::removeTimeTask(idA);
    kha::Scheduler::removeTimeTasks(group);
    frames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 6);
    EXPECT_EQ(self, 1);
}

TEST_F(SchedulerTasks, BreakableTaskEndsWhenItReturnsFalse)
{
    int32_t runs = 0;
    kha::Scheduler::addBreakableTimeTask([&] { return ++runs < 2; }, 0, T);
    frames(5);
    EXPECT_EQ(runs, 2);
}

TEST_F(SchedulerTasks, StallShiftsTheTimeBaseSoRealTimeFallsBehind)
{
    frames(1);
    double before = kha::Scheduler::realTime();
    clock->seconds += 2.0;
    kha::Scheduler::executeFrame();
    EXPECT_NEAR(kha::Scheduler::realTime() - before, 0.5, 1e-9);
}

struct PacingCase
{
    std::string name;
    int32_t hz;
    bool vsync;
    // Per frame: the seconds its work takes, and the wait it asks for afterwards (0: none).
    std::vector<std::pair<double, double>> frames;
    // The scheduler's advance in the last frame (0: not checked).
    double lastAdvance = 0;
};

// The loop's pass as the scheduler sees it: the frame's advance, its work, then the wait for the display.
class SchedulerPacing : public ::testing::TestWithParam<PacingCase>
{
protected:
    void SetUp() override
    {
        kha::Scheduler::setRefreshRate(GetParam().hz);
        kha::Scheduler::setVsync(GetParam().vsync);
        kha::Scheduler::start(clock);
    }

    void TearDown() override
    {
        kha::Scheduler::setRefreshRate(60);
        kha::Scheduler::setVsync(true);
        kha::Scheduler::start(std::make_shared<kit::HandClock>());
    }

    std::shared_ptr<kit::HandClock> clock = std::make_shared<kit::HandClock>();
};

TEST_P(SchedulerPacing, WaitsOutTheRestOfEachRefreshPeriodWithoutVsync)
{
    int32_t row = 0;
    double advance = 0;
    for (const auto& [work, wait] : GetParam().frames)
    {
        SCOPED_TRACE("frame " + std::to_string(row++));
        double before = kha::Scheduler::time();
        kha::Scheduler::executeFrame();
        advance = kha::Scheduler::time() - before;
        clock->seconds += work;
        clock->sleeps.clear();
        kha::Scheduler::waitForRefresh();
        if (wait == 0)
        {
            EXPECT_TRUE(clock->sleeps.empty());
        }
        else
        {
            ASSERT_EQ(clock->sleeps.size(), 1u);
            EXPECT_NEAR(clock->sleeps[0], wait, 1e-9);
        }
    }
    if (GetParam().lastAdvance != 0)
    {
        EXPECT_NEAR(advance, GetParam().lastAdvance, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerPacing,
    ::testing::Values(
        // The swap held each frame until the display's refresh: no frame waits.
        PacingCase{"Vsync", 60, true, {{T, 0}, {T, 0}, {T, 0}, {T, 0}, {T, 0}}, T},
        // The first frame sets the beat; each later one waits out the rest of its 1/60 s. The scheduler
        // keeps its rule: once three paced frames were measured, their mean, 1/60 s, is the advance.
        PacingCase{"NoVsync60Hz",
                   60,
                   false,
                   {{0.004, 0}, {0.004, T - 0.004}, {0.010, T - 0.010}, {0, T}, {0.004, T - 0.004}},
                   T},
        // An unknown rate counts as 60 Hz, and so do 57 to 63 Hz.
        PacingCase{"UnknownRateIs60Hz", 0, false, {{0.004, 0}, {0.004, T - 0.004}}},
        PacingCase{"Display59HzIs60Hz", 59, false, {{0.004, 0}, {0.004, T - 0.004}}},
        PacingCase{"Display144Hz", 144, false, {{0.002, 0}, {0.002, 1.0 / 144 - 0.002}}},
        // A frame that overran its period waits not at all, and the beat starts again after it.
        PacingCase{
            "LateFrameStartsANewBeat", 60, false, {{0.004, 0}, {0.004, T - 0.004}, {0.030, 0}, {0.004, T - 0.004}}}),
    [](const ::testing::TestParamInfo<PacingCase>& param) { return param.param.name; });

} // namespace
