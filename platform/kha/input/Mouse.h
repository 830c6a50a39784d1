#pragma once

#include "kha/input/Listeners.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kha::input
{

// The mouse of window 0. Buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons. Positions are
// pixels of the window's client area; move listeners run only when the position changed.
class Mouse
{
public:
    // (button, x, y)
    using ButtonListener = std::function<void(int32_t, int32_t, int32_t)>;
    // (x, y, movementX, movementY)
    using MoveListener = std::function<void(int32_t, int32_t, int32_t, int32_t)>;
    // (delta): positive when the wheel turns towards the user
    using WheelListener = std::function<void(int32_t)>;
    using LeaveListener = std::function<void()>;

    static std::shared_ptr<Mouse> get(int32_t num = 0);
    static void reset();

    // Registers the listeners that are not null; returns the token that removes them together.
    int64_t notify(ButtonListener downListener, ButtonListener upListener, MoveListener moveListener,
                   WheelListener wheelListener, LeaveListener leaveListener = nullptr);
    void remove(int64_t token);

    void sendDownEvent(int32_t button, int32_t x, int32_t y);
    void sendUpEvent(int32_t button, int32_t x, int32_t y);
    void sendMoveEvent(int32_t x, int32_t y, int32_t movementX, int32_t movementY);
    void sendWheelEvent(int32_t delta);
    void sendLeaveEvent();

private:
    int64_t mNextToken = 0;
    Listeners<int32_t, int32_t, int32_t> mDown;
    Listeners<int32_t, int32_t, int32_t> mUp;
    Listeners<int32_t, int32_t, int32_t, int32_t> mMove;
    Listeners<int32_t> mWheel;
    Listeners<> mLeave;
    bool mHasPosition = false;
    int32_t mX = 0;
    int32_t mY = 0;
};

} // namespace kha::input
