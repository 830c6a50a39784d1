/*
 * Keeps a mirror of one platform gamepad. create attaches listeners to the gamepad of the proxy's
 * id and fills 20 button and 7 axis slots with zeros. The listeners then write each report into
 * buttons or axes and queue button indices in pressed or released. update empties those lists, and
 * the queries read the lists and arrays.
 */
#include "com/framework/utils/JoystickProxy.h"

#include "kha/input/Gamepad.h"

#include <algorithm>

namespace com::framework::utils
{

namespace
{

constexpr int32_t BUTTON_COUNT = 20;
constexpr int32_t AXIS_COUNT = 7;

bool contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

std::shared_ptr<JoystickProxy> JoystickProxy::create(int32_t id)
{
    auto proxy = std::make_shared<JoystickProxy>(id);
    // Attaching before the arrays are filled is possible because the listeners only hold a weak
    // link. With no gamepad at that index the proxy stays inactive until a later onConnect
    // succeeds.
    proxy->onConnect();
    for (int32_t button = 0; button < BUTTON_COUNT; ++button)
    {
        proxy->buttons.push(0);
    }
    for (int32_t index = 0; index < AXIS_COUNT; ++index)
    {
        proxy->axes.push(0);
    }
    return proxy;
}

JoystickProxy::JoystickProxy(int32_t gamepadId) : id(gamepadId) {}

// The listeners hold only a weak link, so a dropped proxy is never called; taking them off the gamepad it
// holds keeps the platform's lists short (without asking the platform, which may be gone at exit).
JoystickProxy::~JoystickProxy()
{
    if (active && gamepad)
    {
        gamepad->remove(mListenerToken);
    }
}

void JoystickProxy::onConnect()
{
    // Keeps a second connect from registering another listener pair.
    if (active)
    {
        return;
    }
    gamepad = kha::input::Gamepad::get(id);
    if (!gamepad)
    {
        return;
    }
    std::weak_ptr<JoystickProxy> self = weak_from_this();
    mListenerToken = gamepad->notify(
        [self](int32_t axisIndex, double value)
        {
            if (auto proxy = self.lock())
            {
                proxy->onAxis(axisIndex, value);
            }
        },
        [self](int32_t button, double value)
        {
            if (auto proxy = self.lock())
            {
                proxy->onButton(button, value);
            }
        });
    active = true;
}

void JoystickProxy::onDisconnect()
{
    if (!active)
    {
        return;
    }
    // The gamepad is looked up again by id; if the platform returns none, active stays true and
    // the token stays recorded.
    gamepad = kha::input::Gamepad::get(id);
    if (gamepad)
    {
        gamepad->remove(mListenerToken);
        active = false;
    }
}

void JoystickProxy::onAxis(int32_t axisIndex, double value)
{
    axes.set(axisIndex, value);
}

void JoystickProxy::onButton(int32_t button, double value)
{
    buttons.set(button, value);
    // Any non-zero value queues a press. A trigger reported at 0.3 and then 0.6 is pressed twice
    // in one frame, yet it is not down until it reads exactly 1.0.
    if (value != 0)
    {
        pressed.push_back(button);
    }
    else
    {
        released.push_back(button);
    }
}

void JoystickProxy::update()
{
    released.clear();
    pressed.clear();
}

bool JoystickProxy::buttonPressed(int32_t button) const
{
    return contains(pressed, button);
}

bool JoystickProxy::buttonReleased(int32_t button) const
{
    return contains(released, button);
}

bool JoystickProxy::buttonDown(int32_t button) const
{
    return buttons.get(button) == 1.0;
}

double JoystickProxy::axis(int32_t axisIndex) const
{
    return axes.get(axisIndex);
}

} // namespace com::framework::utils
