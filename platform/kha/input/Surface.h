#pragma once

#include "kha/input/Listeners.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kha::input
{

// The touch surface. Touch ids are small slots, 0 to maxTouches - 1: a new finger takes the lowest free
// slot and keeps it until it lifts; fingers beyond maxTouches are ignored. Positions are window pixels.
class Surface
{
public:
    static constexpr int32_t maxTouches = 10;
    // (id, x, y)
    using TouchListener = std::function<void(int32_t, int32_t, int32_t)>;

    static std::shared_ptr<Surface> get(int32_t num = 0);
    static void reset();

    // Registers the listeners that are not null; returns the token that removes them together.
    int64_t notify(TouchListener touchStartListener, TouchListener touchEndListener, TouchListener moveListener);
    void remove(int64_t token);

    void sendTouchStartEvent(int32_t id, int32_t x, int32_t y);
    void sendTouchEndEvent(int32_t id, int32_t x, int32_t y);
    void sendMoveEvent(int32_t id, int32_t x, int32_t y);

private:
    int64_t mNextToken = 0;
    Listeners<int32_t, int32_t, int32_t> mStart;
    Listeners<int32_t, int32_t, int32_t> mEnd;
    Listeners<int32_t, int32_t, int32_t> mMove;
};

} // namespace kha::input
