/*
 * Keeps one shared touch surface, created on the first get and dropped by reset, and passes touch
 * events on to listeners. notify stores a start, end and move listener in three lists under one
 * new token, and remove clears all three by that token. Each send method forwards id and position
 * only to its own list.
 */
#include "kha/input/Surface.h"

#include <utility>

namespace kha::input
{

namespace
{
std::shared_ptr<Surface>& instance()
{
    static std::shared_ptr<Surface> surface;
    return surface;
}
} // namespace

std::shared_ptr<Surface> Surface::get(int32_t)
{
    if (!instance())
    {
        instance() = std::make_shared<Surface>();
    }
    return instance();
}

void Surface::reset()
{
    instance() = nullptr;
}

int64_t Surface::notify(TouchListener touchStartListener, TouchListener touchEndListener, TouchListener moveListener)
{
    // Tokens count up from 0 on each surface, so a surface made after reset hands out 0 again.
    int64_t token = mNextToken++;
    mStart.add(token, std::move(touchStartListener));
    mEnd.add(token, std::move(touchEndListener));
    mMove.add(token, std::move(moveListener));
    return token;
}

void Surface::remove(int64_t token)
{
    mStart.remove(token);
    mEnd.remove(token);
    mMove.remove(token);
}

void Surface::sendTouchStartEvent(int32_t id, int32_t x, int32_t y)
{
    mStart.call(id, x, y);
}

void Surface::sendTouchEndEvent(int32_t id, int32_t x, int32_t y)
{
    mEnd.call(id, x, y);
}

void Surface::sendMoveEvent(int32_t id, int32_t x, int32_t y)
{
    mMove.call(id, x, y);
}

} // namespace kha::input
