#pragma once

#include "kha/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kha
{

// The frame scheduler: scheduler time and the time tasks that run as it advances.
//
// Scheduler time starts at 0 in start() and advances once per displayed frame in executeFrame():
// - a real delta d above maxframetime shifts the time base by d - maxframetime, so scheduler time falls
//   behind real time, and the frame advances by exactly maxframetime;
// - otherwise the advance is the mean of the last DIF_COUNT frame times, a history that starts at 0. A frame's
//   time is its measured d, except while the display paces the frames (vertical sync accepted and presents
//   that wait for it, see waitForRefresh): then a d within HELD_FRAME_TOLERANCE of a period of the nearest
//   whole number of refresh periods (at least one; rates of 57 to 63 Hz count as 60), as a frame the display
//   held lasts, counts as exactly that many periods;
// - a negative d advances nothing and runs no task.
// time() is the frame's end for the whole frame. A task runs while its due time is at or before that end;
// its due time grows by its period before each run, so one frame runs zero, one or several runs.
class Scheduler
{
public:
    static constexpr double maxframetime = 0.5;
    static constexpr int32_t DIF_COUNT = 3;
    // How far from a whole number of periods, in periods, a frame still counts as held by the display: more
    // than the jitter of the loop's wake-up, well less than the shortfall of frames that merely take most
    // of a period.
    static constexpr double HELD_FRAME_TOLERANCE = 1.0 / 16;

    // Forgets every task and starts scheduler time at 0 on the given clock (the high-resolution counter
    // when none is given). Tests call it to start fresh.
    static void start(std::shared_ptr<Clock> clock = nullptr);
    // Display refresh rate in Hz used for snapping and pacing; 0 or unknown counts as 60.
    static void setRefreshRate(int32_t hz);
    // Whether the driver accepted vertical sync. Both setters start the pacing afresh.
    static void setVsync(bool vsync);
    // One refresh period in seconds: 1/hz, 60 Hz when unknown; rates of 57 to 63 count as 60.
    static double refreshPeriod();

    // The current frame's end time, in seconds.
    static double time();
    // Seconds of the clock since start, less the time base shifts of stalled frames.
    static double realTime();

    // Adds a task to group 0 (see addTimeTaskToGroup); returns its id.
    static int32_t addTimeTask(std::function<void()> task, double start, double period = 0, double duration = 0);
    // A task first due at time() + start, then every period seconds (period 0: once). With a duration other
    // than 0 it ends once its next due time reaches start + duration. Returns its id.
    static int32_t addTimeTaskToGroup(int32_t groupId, std::function<void()> task, double start, double period = 0,
                                      double duration = 0);
    // A task that ends as soon as it returns false.
    static int32_t addBreakableTimeTask(std::function<bool()> task, double start, double period = 0,
                                        double duration = 0);
    static int32_t addBreakableTimeTaskToGroup(int32_t groupId, std::function<bool()> task, double start,
                                               double period = 0, double duration = 0);
    static void removeTimeTask(int32_t id);
    static void removeTimeTasks(int32_t groupId);
    // A group id that no task uses yet.
    static int32_t generateGroupId();

    // Advances scheduler time by one frame and runs the due tasks.
    static void executeFrame();
    // The frame loop's wait after presenting. While the display paces the frames, its swap has waited, so
    // this returns at once. Otherwise it sleeps on the clock until one refresh period (1/hz; 60 Hz when
    // unknown, rates of 57 to 63 count as 60) after the previous frame was due, so frames keep to the
    // display's rate instead of spinning. A frame that ran later than that waits not at all, and the beat
    // starts again from it. With vertical sync accepted, the display paces the frames from start() until
    // presents stop waiting for it, and again once they wait again (FramePacer tells how that is judged).
    static void waitForRefresh();
};

} // namespace kha
