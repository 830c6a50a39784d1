#include "com/gEngine/display/ClickTargets.h"

#include <utility>

namespace com::gEngine::display
{

ClickTargets::Frame::Frame(ClickTargets* targets_) : targets(targets_)
{
    if (targets && targets->depth++ == 0)
    {
        ++targets->frames;
        targets->recorded = 0;
    }
}

ClickTargets::Frame::~Frame()
{
    if (targets && --targets->depth == 0)
    {
        auto& entries = targets->entries;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(targets->recorded), entries.end());
    }
}

void ClickTargets::add(const IDraw& object, ClickTarget& target, const HitArea& area)
{
    if (depth == 0)
    {
        return;
    }
    if (recorded == entries.size())
    {
        entries.push_back({object.weak_from_this(), &target, area});
    }
    else
    {
        // A frame mostly records what the last one did, in the same order: the link to a target still there is kept.
        Entry& entry = entries[recorded];
        if (entry.target != &target || entry.object.expired())
        {
            entry.object = object.weak_from_this();
            entry.target = &target;
        }
        entry.area = area;
    }
    ++recorded;
}

void ClickTargets::dispatch(float x, float y)
{
    pending.push_back({x, y});
    if (dispatching)
    {
        return;
    }
    dispatching = true;
    // Also when a callback throws: the releases after it are dropped with it, and the next one is dispatched as usual.
    struct Done
    {
        ClickTargets& targets;
        ~Done()
        {
            targets.pending.clear();
            targets.dispatching = false;
        }
    } done{*this};
    // A callback may send releases of its own, which land at the end.
    for (std::size_t k = 0; k < pending.size(); ++k)
    {
        clickAt(pending[k]);
    }
}

void ClickTargets::clickAt(Point point)
{
    // The frame's record is taken out while its callbacks run, so that a frame they draw starts a record of its own;
    // it comes back unless they drew one.
    struct Shown
    {
        ClickTargets& targets;
        std::vector<Entry> entries = std::exchange(targets.entries, {});
        const uint64_t frame = targets.frames;
        ~Shown()
        {
            if (targets.frames == frame)
            {
                targets.entries = std::move(entries);
            }
        }
    } shown{*this};
    const uint64_t release = ++releases;
    for (const Entry& entry : shown.entries)
    {
        if (!entry.area.contains(point.x, point.y))
        {
            continue;
        }
        const std::shared_ptr<const IDraw> held = entry.object.lock();
        if (held && entry.target->clickedByRelease != release)
        {
            entry.target->clickedByRelease = release;
            entry.target->click();
        }
    }
}

} // namespace com::gEngine::display
