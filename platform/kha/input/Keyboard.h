#pragma once

#include "kha/input/Listeners.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kha::input
{

// The keyboard. Down and up listeners get key codes (KeyCode); a held key reports its down once until its
// up (auto-repeat never reaches the down listeners). Press listeners get the typed text.
class Keyboard
{
public:
    using KeyListener = std::function<void(int32_t)>;
    using PressListener = std::function<void(const std::string&)>;

    // The keyboard (there is one; num is ignored). Created on first use.
    static std::shared_ptr<Keyboard> get(int32_t num = 0);
    static void reset();

    // Registers the listeners that are not null; returns the token that removes them together.
    int64_t notify(KeyListener downListener, KeyListener upListener, PressListener pressListener);
    void remove(int64_t token);

    void sendDownEvent(int32_t code);
    void sendUpEvent(int32_t code);
    void sendPressEvent(const std::string& text);

private:
    int64_t mNextToken = 0;
    Listeners<int32_t> mDown;
    Listeners<int32_t> mUp;
    Listeners<const std::string&> mPress;
};

} // namespace kha::input
