#pragma once

#include "lang/Array.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kha::input
{
class Gamepad;
}

namespace com::framework::utils
{

// Mirrors one platform gamepad: the last value of each button and axis, and the buttons reported since the
// last update. A button counts as down only at exactly 1.0, so a half-pulled trigger is pressed but not down.
class JoystickProxy : public std::enable_shared_from_this<JoystickProxy>
{
public:
    // Attaches to the platform gamepad of that index (construct, then attach, so the listeners can hold a
    // weak link to the proxy).
    static std::shared_ptr<JoystickProxy> create(int32_t id);

    explicit JoystickProxy(int32_t id);
    ~JoystickProxy();
    JoystickProxy(const JoystickProxy&) = delete;
    JoystickProxy& operator=(const JoystickProxy&) = delete;

    // Last value per button index; 20 zeros after construction.
    lang::Array<double> buttons;
    // Last value per axis index; 7 zeros after construction.
    lang::Array<double> axes;
    // Buttons reported non-zero since the last update.
    std::vector<int32_t> pressed;
    // Buttons reported zero since the last update.
    std::vector<int32_t> released;
    std::shared_ptr<kha::input::Gamepad> gamepad;
    int32_t id = 0;
    // The listeners are registered with gamepad.
    bool active = false;

    void onConnect();
    void onDisconnect();
    void onAxis(int32_t axis, double value);
    void onButton(int32_t button, double value);
    void update();

    bool buttonPressed(int32_t button) const;
    bool buttonReleased(int32_t button) const;
    bool buttonDown(int32_t button) const;
    double axis(int32_t axisIndex) const;

private:
    // Token of the listener pair registered with gamepad, for removing exactly those.
    int64_t mListenerToken = -1;
};

} // namespace com::framework::utils
