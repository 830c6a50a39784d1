/*
 * Holds the single mouse, made on the first get and dropped by reset, and forwards each event to
 * its listener list. One token registers across all five lists. Move events are filtered against
 * the last position; the others pass straight through.
 */
#include "kha/input/Mouse.h"

#include <utility>

namespace kha::input
{

namespace
{
std::shared_ptr<Mouse>& instance()
{
    static std::shared_ptr<Mouse> mouse;
    return mouse;
}
} // namespace

std::shared_ptr<Mouse> Mouse::get(int32_t)
{
    if (!instance())
    {
        instance() = std::make_shared<Mouse>();
    }
    return instance();
}

void Mouse::reset()
{
    instance() = nullptr;
}

int64_t Mouse::notify(ButtonListener downListener, ButtonListener upListener, MoveListener moveListener,
                      WheelListener wheelListener, LeaveListener leaveListener)
{
    int64_t token = mNextToken++;
    mDown.add(token, std::move(downListener));
    mUp.add(token, std::move(upListener));
    mMove.add(token, std::move(moveListener));
    mWheel.add(token, std::move(wheelListener));
    mLeave.add(token, std::move(leaveListener));
    return token;
}

void Mouse::remove(int64_t token)
{
    mDown.remove(token);
    mUp.remove(token);
    mMove.remove(token);
    mWheel.remove(token);
    mLeave.remove(token);
}

void Mouse::sendDownEvent(int32_t button, int32_t x, int32_t y)
{
    mDown.call(button, x, y);
}

void Mouse::sendUpEvent(int32_t button, int32_t x, int32_t y)
{
    mUp.call(button, x, y);
}

void Mouse::sendMoveEvent(int32_t x, int32_t y, int32_t movementX, int32_t movementY)
{
    // The first move always passes, since no position is known yet; after that a move to the same
    // pixel is dropped whatever its movement values, so (10, 20) reported twice runs listeners
    // once.
    if (mHasPosition && x == mX && y == mY)
    {
        return;
    }
    mHasPosition = true;
    mX = x;
    mY = y;
    mMove.call(x, y, movementX, movementY);
}

void Mouse::sendWheelEvent(int32_t delta)
{
    mWheel.call(delta);
}

void Mouse::sendLeaveEvent()
{
    mLeave.call();
}

} // namespace kha::input
