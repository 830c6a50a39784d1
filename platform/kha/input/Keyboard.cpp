/*
 * Holds the single keyboard, made on the first get and dropped by reset, and forwards each sent
 * event to the matching listener list. All three lists share one token counter, so one token
 * removes a registration's listeners together.
 */
#include "kha/input/Keyboard.h"

#include <utility>

namespace kha::input
{

namespace
{
std::shared_ptr<Keyboard>& instance()
{
    static std::shared_ptr<Keyboard> keyboard;
    return keyboard;
}
} // namespace

std::shared_ptr<Keyboard> Keyboard::get(int32_t)
{
    if (!instance())
    {
        instance() = std::make_shared<Keyboard>();
    }
    return instance();
}

void Keyboard::reset()
{
    // The next get creates a new keyboard without listeners; pointers handed out before keep the
    // old one.
    instance() = nullptr;
}

int64_t Keyboard::notify(KeyListener downListener, KeyListener upListener, PressListener pressListener)
{
    int64_t token = mNextToken++;
    mDown.add(token, std::move(downListener));
    mUp.add(token, std::move(upListener));
    mPress.add(token, std::move(pressListener));
    return token;
}

void Keyboard::remove(int64_t token)
{
    mDown.remove(token);
    mUp.remove(token);
    mPress.remove(token);
}

void Keyboard::sendDownEvent(int32_t code)
{
    mDown.call(code);
}

void Keyboard::sendUpEvent(int32_t code)
{
    mUp.call(code);
}

void Keyboard::sendPressEvent(const std::string& text)
{
    mPress.call(text);
}

} // namespace kha::input
