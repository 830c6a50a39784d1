#pragma once

#include "com/gEngine/display/ClickTarget.h"
#include "com/gEngine/display/HitArea.h"
#include "com/gEngine/display/IDraw.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace com::gEngine::display
{

// The click targets of the last frame drawn, and the dispatch of mouse releases to them, as display lists dispatch
// mouse events: a release clicks what the frame on the screen showed under it, wherever the mouse goes afterwards and
// whatever the code run since has built, shown or moved.
//
// Each target a frame reaches records itself, weakly, once for each hit area as that frame drew it; a target drawn
// twice (two cameras, a sub-stage) records the areas of both draws. A frame is the outermost stage render: the
// renders nested in it (sub-stages) add to it, and it replaces the record when it begins. Outside a frame nothing is
// recorded.
//
// A release clicks, in drawing order, every live target one of whose areas holds the point, each once. The record it
// is dispatched against stays as it is while the callbacks run: one that draws makes the record of the next release.
// A target destroyed since the frame, or by an earlier callback of the same release, is skipped. A release that comes
// while another's callbacks run (one sent by a callback) is dispatched after them, in the order they came.
class ClickTargets
{
public:
    // One frame's draw, from construction to destruction; with no targets (no renderer), nothing.
    class Frame
    {
    public:
        explicit Frame(ClickTargets* targets);
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        ClickTargets* targets;
    };

    // Records an area of target, which is object, in the frame being drawn.
    void add(const IDraw& object, ClickTarget& target, const HitArea& area);
    // A release of the mouse at (x, y), virtual-screen pixels.
    void dispatch(float x, float y);

private:
    struct Entry
    {
        std::weak_ptr<const IDraw> object;
        ClickTarget* target;
        HitArea area;
    };
    struct Point
    {
        float x;
        float y;
    };

    void clickAt(Point point);

    // The record, and while a frame is drawn the entries it has recorded so far; the rest are the last frame's.
    std::vector<Entry> entries;
    std::size_t recorded = 0;
    // The frames nested in the one being drawn, 0 between frames; the frames begun so far.
    int32_t depth = 0;
    uint64_t frames = 0;
    // The releases waiting for the one being dispatched, and the releases dispatched so far.
    std::vector<Point> pending;
    bool dispatching = false;
    uint64_t releases = 0;
};

} // namespace com::gEngine::display
