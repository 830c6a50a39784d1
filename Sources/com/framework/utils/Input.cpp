/*
 * Gathers platform input into one shared Input. Platform callbacks record keys, mouse, touches and
 * gamepad connections as they arrive; the game queries them during its tick; update, called by the
 * render function once a tick has run, clears the one-frame pressed and released state and lets
 * each joystick proxy update. Positions are stored in window pixels and multiplied by screenScale
 * when read, giving virtual-screen coordinates. Key queries by string use only the first
 * character's byte as the key code.
 */
#include "com/framework/utils/Input.h"

#include "com/gEngine/GEngine.h"
#include "kha/input/Gamepad.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kha/input/Surface.h"

#include <algorithm>

namespace com::framework::utils
{

std::shared_ptr<Input> Input::i;

namespace
{

bool contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

int32_t firstCharCode(const std::string& key)
{
    // An empty name gives code 0; "abc" gives 97, the code of 'a'. The unsigned cast keeps bytes
    // above 127 positive.
    return key.empty() ? 0 : static_cast<unsigned char>(key[0]);
}

} // namespace

void Input::init()
{
    // Replaces any earlier instance; once that one is released, its listeners do nothing, since
    // they hold only weak links.
    i = std::make_shared<Input>();
    i->subscibeInput();
}

Input::Input() : mMousePosition(0, 0), screenScale(1, 1)
{
    // Each touch slot takes two entries in mTouchPos (x, then y) and one in mTouchActive, so slot
    // 3's y sits at index 7.
    for (int32_t slot = 0; slot < TOUCH_MAX; ++slot)
    {
        mTouchPos.push(0);
        mTouchPos.push(0);
        mTouchActive.push(false);
    }
}

void Input::subscibeInput()
{
    // The platform keeps the listeners for the whole run; a weak link lets tests drop an instance.
    std::weak_ptr<Input> self = weak_from_this();
    // Wraps a member function as a listener that forwards all its arguments to this instance while
    // it lives and does nothing afterwards.
    auto bind = [self](auto method)
    {
        return [self, method](auto... args)
        {
            if (auto input = self.lock())
            {
                ((*input).*method)(args...);
            }
        };
    };
    kha::input::Keyboard::get()->notify(bind(&Input::onKeyDown), bind(&Input::onKeyUp), nullptr);
    kha::input::Mouse::get()->notify(bind(&Input::onMouseDown), bind(&Input::onMouseUp), bind(&Input::onMouseMove),
                                     nullptr, nullptr);
    // Without a touch surface, no touch callbacks are registered and every slot keeps its initial
    // values.
    if (auto surface = kha::input::Surface::get())
    {
        surface->notify(bind(&Input::onTouchStart), bind(&Input::onTouchEnd), bind(&Input::onTouchMove));
    }
    // Four proxies, ids 0 to 3, are made up front; connect or disconnect events for other ids find
    // no proxy and are ignored.
    for (int32_t id = 0; id < 4; ++id)
    {
        joysticks.push_back(JoystickProxy::create(id));
    }
    kha::input::Gamepad::notifyOnConnect(bind(&Input::onConnect), bind(&Input::onDisconnect));
}

void Input::onKeyDown(int32_t key)
{
    // Repeated key-down events for a held key are ignored, so a key counts as pressed once per
    // hold.
    if (!contains(mKeysDown, key))
    {
        mKeysDown.push_back(key);
        mKeysPressed.push_back(key);
    }
}

void Input::onKeyUp(int32_t key)
{
    auto held = std::find(mKeysDown.begin(), mKeysDown.end(), key);
    if (held != mKeysDown.end())
    {
        mKeysDown.erase(held);
    }
    // The release is recorded even for a key that was not held.
    mKeysReleased.push_back(key);
}

void Input::onMouseDown(int32_t button, int32_t x, int32_t y)
{
    mMousePosition.setTo(static_cast<float>(x), static_cast<float>(y));
    // Only button 0 counts; a press of any other button sets both flags to false.
    mMouseIsDown = button == 0;
    mMousePressed = button == 0;
}

void Input::onMouseUp(int32_t button, int32_t x, int32_t y)
{
    mMousePosition.setTo(static_cast<float>(x), static_cast<float>(y));
    mMouseReleased = button == 0;
    // Kept as designed: a release of any other button marks the mouse as down.
    mMouseIsDown = button != 0;
    // The callbacks may replace the renderer: the one whose frame was on the screen lives until they return.
    const std::shared_ptr<gEngine::GEngine> engine = gEngine::GEngine::i;
    if (button == 0 && engine)
    {
        // Click targets receive virtual-screen coordinates: the window position times screenScale.
        engine->clickTargets.dispatch(static_cast<float>(getMouseX()), static_cast<float>(getMouseY()));
    }
}

void Input::onMouseMove(int32_t x, int32_t y, int32_t, int32_t)
{
    mMousePosition.setTo(static_cast<float>(x), static_cast<float>(y));
}

void Input::onTouchStart(int32_t id, int32_t x, int32_t y)
{
    // Ids outside the platform's touch range are dropped before any slot is touched.
    if (!validTouchId(id))
    {
        return;
    }
    // Counts starts; each valid end lowers the count by one.
    ++activeTouchSpots;
    mTouchActive.set(id, true);
    mTouchPos.set(2 * static_cast<int64_t>(id), x);
    mTouchPos.set(2 * static_cast<int64_t>(id) + 1, y);
}

void Input::onTouchMove(int32_t id, int32_t x, int32_t y)
{
    if (!validTouchId(id))
    {
        return;
    }
    mTouchPos.set(2 * static_cast<int64_t>(id), x);
    mTouchPos.set(2 * static_cast<int64_t>(id) + 1, y);
}

void Input::onTouchEnd(int32_t id, int32_t, int32_t)
{
    if (!validTouchId(id))
    {
        return;
    }
    mTouchActive.set(id, false);
    --activeTouchSpots;
}

void Input::onConnect(int32_t index)
{
    if (auto* proxy = joystick(index))
    {
        proxy->onConnect();
    }
}

void Input::onDisconnect(int32_t index)
{
    if (auto* proxy = joystick(index))
    {
        proxy->onDisconnect();
    }
}

void Input::update()
{
    // Held keys and the mouse-down state persist; only the one-frame edges are cleared here.
    mMousePressed = false;
    mMouseReleased = false;
    mKeysPressed.clear();
    mKeysReleased.clear();
    for (const auto& proxy : joysticks)
    {
        proxy->update();
    }
}

bool Input::isKeyDown(const std::string& key) const
{
    return isKeyCodeDown(firstCharCode(key));
}

bool Input::isKeyPressed(const std::string& key) const
{
    return isKeyCodePressed(firstCharCode(key));
}

bool Input::isKeyReleased(const std::string& key) const
{
    return isKeyCodeReleased(firstCharCode(key));
}

bool Input::isKeyCodeDown(int32_t code) const
{
    return contains(mKeysDown, code);
}

bool Input::isKeyCodePressed(int32_t code) const
{
    return contains(mKeysPressed, code);
}

bool Input::isKeyCodeReleased(int32_t code) const
{
    return contains(mKeysReleased, code);
}

double Input::getMouseX() const
{
    // A window x of 640 with a screenScale x of 0.5 (a 2560-wide window for the 1280 virtual
    // width) gives 320.
    return static_cast<double>(mMousePosition.x * screenScale.x);
}

double Input::getMouseY() const
{
    return static_cast<double>(mMousePosition.y * screenScale.y);
}

double Input::touchX(int32_t id) const
{
    // The stored integer is converted to float and multiplied in float; only the product is
    // widened to double.
    return static_cast<double>(static_cast<float>(mTouchPos.get(2 * static_cast<int64_t>(id))) * screenScale.x);
}

double Input::touchY(int32_t id) const
{
    return static_cast<double>(static_cast<float>(mTouchPos.get(2 * static_cast<int64_t>(id) + 1)) * screenScale.y);
}

bool Input::touchActive(int32_t id) const
{
    return mTouchActive.get(id);
}

bool Input::buttonDown(int32_t id, int32_t button) const
{
    auto* proxy = joystick(id);
    // An unknown joystick id reads as not held; the pressed and released queries below read false
    // the same way.
    return proxy && proxy->buttonDown(button);
}

bool Input::buttonPressed(int32_t id, int32_t button) const
{
    auto* proxy = joystick(id);
    return proxy && proxy->buttonPressed(button);
}

bool Input::buttonReleased(int32_t id, int32_t button) const
{
    auto* proxy = joystick(id);
    return proxy && proxy->buttonReleased(button);
}

double Input::axis(int32_t id, int32_t axisIndex) const
{
    auto* proxy = joystick(id);
    // A missing joystick reads as a centred axis, 0.
    return proxy ? proxy->axis(axisIndex) : 0.0;
}

bool Input::validTouchId(int32_t id)
{
    return id >= 0 && id < kha::input::Surface::maxTouches;
}

JoystickProxy* Input::joystick(int32_t id) const
{
    // Before subscibeInput has filled the list, it is empty and every id gives null.
    if (id < 0 || id >= static_cast<int32_t>(joysticks.size()))
    {
        return nullptr;
    }
    return joysticks[static_cast<std::size_t>(id)].get();
}

} // namespace com::framework::utils
