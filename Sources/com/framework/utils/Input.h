#pragma once

#include "com/framework/utils/JoystickProxy.h"
#include "com/helpers/FastPoint.h"
#include "lang/Array.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace com::framework::utils
{

// The one input instance (Input::i): keys, mouse, touch slots and four gamepad proxies, fed by the
// platform's listeners between frames. The "pressed" and "released" lists and flags hold what arrived since
// the last update, which the simulation calls at the end of a drawn frame once a tick has run since the last one,
// so every tick of one pass sees them, and a key tapped or the mouse released before a pass without a tick waits for
// the next tick. Held state persists until the next event changes it. Positions are stored in window pixels and
// scaled to the virtual screen by the queries, with the screenScale current at query time.
//
// A release of the left button also clicks, as it arrives, what the frame on the screen showed under it (the
// renderer's click targets), before any tick sees it.
class Input : public std::enable_shared_from_this<Input>
{
public:
    static constexpr int32_t TOUCH_MAX = 6;

    static std::shared_ptr<Input> i;
    static std::shared_ptr<Input> get_inst() { return i; }
    // Creates the instance, stores it in i and subscribes it to the platform's devices.
    static void init();

    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Set by every mouse-button event from the button number (a release of another button than 0 sets it).
    bool mMouseIsDown = false;
    // The last press since the last update was of button 0.
    bool mMousePressed = false;
    // The last release since the last update was of button 0.
    bool mMouseReleased = false;
    // Held keys in the order they went down, no duplicates.
    std::vector<int32_t> mKeysDown;
    // Keys that went down since the last update (duplicates possible).
    std::vector<int32_t> mKeysPressed;
    // Keys that went up since the last update (duplicates possible), also keys never seen down.
    std::vector<int32_t> mKeysReleased;
    // Two entries per touch slot, x at 2·id and y at 2·id + 1, in window pixels.
    lang::Array<int32_t> mTouchPos;
    lang::Array<bool> mTouchActive;
    // Touch starts minus touch ends.
    int32_t activeTouchSpots = 0;
    // Exactly four proxies after subscibeInput, index = gamepad id.
    std::vector<std::shared_ptr<JoystickProxy>> joysticks;
    // Last mouse position in window pixels.
    com::helpers::FastPoint mMousePosition;
    // Virtual-screen pixels per window pixel.
    com::helpers::FastPoint screenScale;

    // Registers the listeners with the keyboard, the mouse, the touch surface (when there is one) and the
    // gamepads, and creates the four gamepad proxies.
    void subscibeInput();

    void onKeyDown(int32_t key);
    void onKeyUp(int32_t key);
    void onMouseDown(int32_t button, int32_t x, int32_t y);
    // A release of button 0 is dispatched to the click targets of the last frame drawn, at its position.
    void onMouseUp(int32_t button, int32_t x, int32_t y);
    void onMouseMove(int32_t x, int32_t y, int32_t movementX, int32_t movementY);
    void onTouchStart(int32_t id, int32_t x, int32_t y);
    void onTouchEnd(int32_t id, int32_t x, int32_t y);
    void onTouchMove(int32_t id, int32_t x, int32_t y);
    void onConnect(int32_t index);
    void onDisconnect(int32_t index);

    // Forgets this frame's presses and releases (keys, mouse flags, gamepad lists).
    void update();

    // The character forms ask for the code of the text's first byte (0 for an empty text): "A" is 65.
    bool isKeyDown(const std::string& key) const;
    bool isKeyPressed(const std::string& key) const;
    bool isKeyReleased(const std::string& key) const;
    bool isKeyCodeDown(int32_t code) const;
    bool isKeyCodePressed(int32_t code) const;
    bool isKeyCodeReleased(int32_t code) const;
    bool isMouseDown() const { return mMouseIsDown; }
    bool isMousePressed() const { return mMousePressed; }
    bool isMouseReleased() const { return mMouseReleased; }
    double getMouseX() const;
    double getMouseY() const;
    double touchX(int32_t id) const;
    double touchY(int32_t id) const;
    bool touchActive(int32_t id) const;
    // Gamepad queries; an id outside 0 to 3 answers false or 0.
    bool buttonDown(int32_t id, int32_t button) const;
    bool buttonPressed(int32_t id, int32_t button) const;
    bool buttonReleased(int32_t id, int32_t button) const;
    double axis(int32_t id, int32_t axisIndex) const;

private:
    // The proxy of a gamepad id, or null for an id outside the four.
    JoystickProxy* joystick(int32_t id) const;
    // Whether the platform can report this touch id; others are ignored.
    static bool validTouchId(int32_t id);
};

} // namespace com::framework::utils
