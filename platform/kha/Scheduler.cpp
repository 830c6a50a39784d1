#include "kha/Scheduler.h"

#include "kha/FramePacer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace kha
{

namespace
{

struct TimeTask
{
    std::function<bool()> task;
    double start = 0;
    double period = 0;
    double duration = 0;
    double next = 0;
    int32_t id = 0;
    int32_t groupId = 0;
    bool removed = false;
};

struct State
{
    std::shared_ptr<Clock> clock;
    // Clock reading at start, moved forward by the shifts of stalled frames.
    double startTime = 0;
    // realTime() at the previous frame.
    double lastNow = 0;
    // The current frame's end.
    double current = 0;
    int32_t hz = 60;
    bool vsync = true;
    // Who paces the frames; started afresh by start(), setRefreshRate() and setVsync().
    FramePacer pacer{1.0 / 60, true};
    std::array<double, Scheduler::DIF_COUNT> deltas{};
    // Due order; equal due times keep the order in which they were added.
    std::vector<std::shared_ptr<TimeTask>> tasks;
    // The task running now; it is out of the list while it runs.
    std::shared_ptr<TimeTask> running;
    int32_t nextId = 0;
    int32_t nextGroupId = 1;
};

State& state()
{
    static State instance;
    return instance;
}

void insertSorted(const std::shared_ptr<TimeTask>& task)
{
    auto& tasks = state().tasks;
    auto position =
        std::upper_bound(tasks.begin(), tasks.end(), task->next,
                         [](double next, const std::shared_ptr<TimeTask>& other) { return next < other->next; });
    tasks.insert(position, task);
}

// A new rate or sync setting starts the pacing afresh, with the display pacing where vsync was accepted.
void restartPacing()
{
    State& s = state();
    s.pacer = FramePacer(Scheduler::refreshPeriod(), s.vsync);
}

double pushDelta(double delta)
{
    auto& deltas = state().deltas;
    std::shift_left(deltas.begin(), deltas.end(), 1);
    deltas.back() = delta;
    double sum = 0;
    for (double value : deltas)
    {
        sum += value;
    }
    return sum / Scheduler::DIF_COUNT;
}

// A frame the display held lasts a whole number of refresh periods, give or take the loop's wake-up: that
// number of periods is its time, so a steady display advances the same amount every frame. A frame that lies
// nowhere near a whole number did not wait for the display, whatever the pacer believes (a display that
// accepts vertical sync but does not keep to it, frames slower than a period), and keeps its measured time.
double snapToHeldFrame(double delta, double period)
{
    double periods = std::round(delta / period);
    bool held = periods >= 1 && std::abs(delta - periods * period) <= Scheduler::HELD_FRAME_TOLERANCE * period;
    return held ? periods * period : delta;
}

} // namespace

void Scheduler::start(std::shared_ptr<Clock> clock)
{
    State& s = state();
    int32_t hz = s.hz;
    bool vsync = s.vsync;
    s = State{};
    s.hz = hz;
    s.vsync = vsync;
    restartPacing();
    s.clock = clock ? std::move(clock) : std::make_shared<PerformanceClock>();
    s.startTime = s.clock->now();
}

void Scheduler::setRefreshRate(int32_t hz)
{
    state().hz = hz;
    restartPacing();
}

void Scheduler::setVsync(bool vsync)
{
    state().vsync = vsync;
    restartPacing();
}

double Scheduler::refreshPeriod()
{
    int32_t hz = state().hz;
    if (hz <= 0 || (hz >= 57 && hz <= 63))
    {
        hz = 60;
    }
    return 1.0 / hz;
}

double Scheduler::time()
{
    return state().current;
}

double Scheduler::realTime()
{
    State& s = state();
    return s.clock ? s.clock->now() - s.startTime : 0.0;
}

int32_t Scheduler::addTimeTask(std::function<void()> task, double start, double period, double duration)
{
    return addTimeTaskToGroup(0, std::move(task), start, period, duration);
}

int32_t Scheduler::addTimeTaskToGroup(int32_t groupId, std::function<void()> task, double start, double period,
                                      double duration)
{
    return addBreakableTimeTaskToGroup(
        groupId,
        [task = std::move(task)]()
        {
            task();
            return true;
        },
        start, period, duration);
}

int32_t Scheduler::addBreakableTimeTask(std::function<bool()> task, double start, double period, double duration)
{
    return addBreakableTimeTaskToGroup(0, std::move(task), start, period, duration);
}

int32_t Scheduler::addBreakableTimeTaskToGroup(int32_t groupId, std::function<bool()> task, double start, double period,
                                               double duration)
{
    State& s = state();
    auto timeTask = std::make_shared<TimeTask>();
    timeTask->task = std::move(task);
    timeTask->start = s.current + start;
    timeTask->period = period;
    timeTask->duration = duration;
    timeTask->next = timeTask->start;
    timeTask->id = s.nextId++;
    timeTask->groupId = groupId;
    insertSorted(timeTask);
    return timeTask->id;
}

namespace
{

template <class Predicate> void removeTasks(Predicate matches)
{
    State& s = state();
    std::erase_if(s.tasks, [&matches](const auto& task) { return matches(*task); });
    if (s.running && matches(*s.running))
    {
        s.running->removed = true;
    }
}

} // namespace

void Scheduler::removeTimeTask(int32_t id)
{
    removeTasks([id](const TimeTask& task) { return task.id == id; });
}

void Scheduler::removeTimeTasks(int32_t groupId)
{
    removeTasks([groupId](const TimeTask& task) { return task.groupId == groupId; });
}

int32_t Scheduler::generateGroupId()
{
    return state().nextGroupId++;
}

void Scheduler::waitForRefresh()
{
    State& s = state();
    if (!s.clock)
    {
        return;
    }
    double wait = s.pacer.waitAfterPresent(s.clock->now());
    if (wait > 0)
    {
        s.clock->sleep(wait);
    }
}

void Scheduler::executeFrame()
{
    State& s = state();
    if (!s.clock)
    {
        return;
    }
    double now = realTime();
    double delta = now - s.lastNow;
    if (delta < 0)
    {
        return;
    }
    double advance = 0;
    if (delta > maxframetime)
    {
        s.startTime += delta - maxframetime;
        now = realTime();
        advance = maxframetime;
    }
    else
    {
        advance = pushDelta(s.pacer.displayPaces() ? snapToHeldFrame(delta, refreshPeriod()) : delta);
    }
    s.lastNow = now;
    double frameEnd = s.current + advance;
    s.current = frameEnd;

    while (!s.tasks.empty() && s.tasks.front()->next <= frameEnd)
    {
        std::shared_ptr<TimeTask> task = s.tasks.front();
        s.tasks.erase(s.tasks.begin());
        task->next += task->period;
        s.running = task;
        bool keep = task->task();
        s.running = nullptr;
        bool ended = task->period == 0 || (task->duration != 0 && task->next >= task->start + task->duration);
        if (keep && !ended && !task->removed)
        {
            insertSorted(task);
        }
    }
}

} // namespace kha
