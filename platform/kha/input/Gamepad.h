#pragma once

#include "kha/input/Listeners.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kha::input
{

// One of the four gamepads, which exist from start-up whether or not a controller is connected.
// Numbering of the standard pad: buttons 0 A, 1 B, 2 X, 3 Y, 4 left and 5 right shoulder, 6 left and
// 7 right trigger (analog, 0 to 1), 8 back, 9 start, 10 left and 11 right stick pressed, 12 to 15 pad up,
// down, left, right, 16 guide; axes 0 and 1 the left stick, 2 and 3 the right stick (x right and y up
// positive, -1 to 1), 4 and 5 the triggers (0 to 1). Listeners get only values that changed since the last
// report.
class Gamepad
{
public:
    static constexpr int32_t count = 4;
    static constexpr int32_t buttonCount = 17;
    static constexpr int32_t axisCount = 6;
    // (axis, value)
    using AxisListener = std::function<void(int32_t, double)>;
    // (button, value)
    using ButtonListener = std::function<void(int32_t, double)>;
    // (index)
    using ConnectListener = std::function<void(int32_t)>;

    // The gamepad of index 0 to 3; null for any other index.
    static std::shared_ptr<Gamepad> get(int32_t index = 0);
    static void reset();
    // Listeners told when a controller starts or stops feeding a gamepad (index).
    static int64_t notifyOnConnect(ConnectListener connectListener, ConnectListener disconnectListener);
    static void removeConnect(int64_t token);
    static void sendConnectEvent(int32_t index);
    static void sendDisconnectEvent(int32_t index);

    explicit Gamepad(int32_t index);

    // Registers the listeners that are not null; returns the token that removes exactly them.
    int64_t notify(AxisListener axisListener, ButtonListener buttonListener);
    void remove(int64_t token);

    int32_t get_index() const { return mIndex; }
    // The connected controller's name, or empty.
    const std::string& get_id() const { return mId; }
    bool get_connected() const { return mConnected; }
    void setConnected(bool connected, const std::string& id);

    // Report a value; listeners run only when it differs from the last one reported for that control.
    // Indices outside the pad's controls are ignored.
    void sendAxisEvent(int32_t axis, double value);
    void sendButtonEvent(int32_t button, double value);
    // Reports every held button and deflected axis back to 0, as when the controller goes away.
    void releaseAll();

private:
    int32_t mIndex;
    std::string mId;
    bool mConnected = false;
    int64_t mNextToken = 0;
    Listeners<int32_t, double> mAxis;
    Listeners<int32_t, double> mButton;
    std::array<double, axisCount> mAxes{};
    std::array<double, buttonCount> mButtons{};
};

} // namespace kha::input
