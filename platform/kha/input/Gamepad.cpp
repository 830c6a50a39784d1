/*
 * Keeps the four gamepads and the listeners of their connections. A file-local Pads record, made
 * on first use, holds one gamepad per index, created on the first get of that index, and the
 * connect and disconnect lists, which share one token counter. Each Gamepad keeps its own axis and
 * button listeners and the last value reported for every control, so its send calls pass on only
 * changes. The input backend drives all of it through setConnected, the send methods and
 * releaseAll.
 */
#include "kha/input/Gamepad.h"

#include <utility>

namespace kha::input
{

namespace
{

struct Pads
{
    std::array<std::shared_ptr<Gamepad>, Gamepad::count> pads;
    int64_t nextToken = 0;
    Listeners<int32_t> connect;
    Listeners<int32_t> disconnect;
};

Pads& pads()
{
    static Pads instance;
    return instance;
}

} // namespace

std::shared_ptr<Gamepad> Gamepad::get(int32_t index)
{
    if (index < 0 || index >= count)
    {
        return nullptr;
    }
    // A reference into the array, so the new gamepad is stored and later calls return the same
    // one.
    auto& pad = pads().pads[static_cast<size_t>(index)];
    if (!pad)
    {
        pad = std::make_shared<Gamepad>(index);
    }
    return pad;
}

void Gamepad::reset()
{
    // Drops every gamepad and connect listener; the next get makes fresh gamepads, while pointers
    // taken earlier keep the old ones, which no longer receive events.
    pads() = Pads{};
}

int64_t Gamepad::notifyOnConnect(ConnectListener connectListener, ConnectListener disconnectListener)
{
    Pads& p = pads();
    // One token for both lists, so removeConnect drops the pair together; a null listener still
    // uses up the token.
    int64_t token = p.nextToken++;
    p.connect.add(token, std::move(connectListener));
    p.disconnect.add(token, std::move(disconnectListener));
    return token;
}

void Gamepad::removeConnect(int64_t token)
{
    pads().connect.remove(token);
    pads().disconnect.remove(token);
}

void Gamepad::sendConnectEvent(int32_t index)
{
    pads().connect.call(index);
}

void Gamepad::sendDisconnectEvent(int32_t index)
{
    pads().disconnect.call(index);
}

Gamepad::Gamepad(int32_t index) : mIndex(index) {}

int64_t Gamepad::notify(AxisListener axisListener, ButtonListener buttonListener)
{
    int64_t token = mNextToken++;
    mAxis.add(token, std::move(axisListener));
    mButton.add(token, std::move(buttonListener));
    return token;
}

void Gamepad::remove(int64_t token)
{
    mAxis.remove(token);
    mButton.remove(token);
}

void Gamepad::setConnected(bool connected, const std::string& id)
{
    mConnected = connected;
    // The id is kept only while connected, so get_id is empty otherwise.
    mId = connected ? id : std::string();
}

void Gamepad::sendAxisEvent(int32_t axis, double value)
{
    // A repeated value is swallowed: reporting 0.5 twice runs listeners once. The stored values
    // start at 0, so a first report of 0 is silent too.
    if (axis < 0 || axis >= axisCount || mAxes[static_cast<size_t>(axis)] == value)
    {
        return;
    }
    mAxes[static_cast<size_t>(axis)] = value;
    mAxis.call(axis, value);
}

void Gamepad::sendButtonEvent(int32_t button, double value)
{
    if (button < 0 || button >= buttonCount || mButtons[static_cast<size_t>(button)] == value)
    {
        return;
    }
    mButtons[static_cast<size_t>(button)] = value;
    mButton.call(button, value);
}

void Gamepad::releaseAll()
{
    // Goes through the send methods, so only controls not already at 0 reach listeners.
    for (int32_t axis = 0; axis < axisCount; ++axis)
    {
        sendAxisEvent(axis, 0.0);
    }
    for (int32_t button = 0; button < buttonCount; ++button)
    {
        sendButtonEvent(button, 0.0);
    }
}

} // namespace kha::input
