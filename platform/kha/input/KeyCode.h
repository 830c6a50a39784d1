/*
 * Key code numbers shared by the keyboard listeners and the SDL backend that produces them.
 */
#pragma once

#include <cstdint>

namespace kha::input
{

// The key codes the keyboard reports: for the character keys they equal the upper-case character codes
// (space 32, digits 48 to 57, letters 65 to 90); the others follow the usual desktop numbering.
struct KeyCode
{
    // Code for keys without a number; the SDL backend drops such keys before any listener runs.
    static constexpr int32_t Unknown = 0;
    static constexpr int32_t Back = 8;
    static constexpr int32_t Tab = 9;
    static constexpr int32_t Return = 13;
    static constexpr int32_t Shift = 16;
    static constexpr int32_t Control = 17;
    static constexpr int32_t Alt = 18;
    static constexpr int32_t Pause = 19;
    static constexpr int32_t CapsLock = 20;
    static constexpr int32_t Escape = 27;
    static constexpr int32_t Space = 32;
    static constexpr int32_t PageUp = 33;
    static constexpr int32_t PageDown = 34;
    static constexpr int32_t End = 35;
    static constexpr int32_t Home = 36;
    static constexpr int32_t Left = 37;
    static constexpr int32_t Up = 38;
    static constexpr int32_t Right = 39;
    static constexpr int32_t Down = 40;
    static constexpr int32_t PrintScreen = 44;
    static constexpr int32_t Insert = 45;
    static constexpr int32_t Delete = 46;
    // Only the ends of the digit range are named; digit n is Zero + n, so 5 is 48 + 5 = 53.
    static constexpr int32_t Zero = 48;
    static constexpr int32_t Nine = 57;
    static constexpr int32_t Semicolon = 59;
    static constexpr int32_t Equals = 61;
    // Letters are consecutive as well: Z is A + 25 = 90, and C is A + 2 = 67.
    static constexpr int32_t A = 65;
    static constexpr int32_t Z = 90;
    // Keypad digits 1 to 9 follow Numpad0 one by one; keypad 3 is 96 + 3 = 99.
    static constexpr int32_t Numpad0 = 96;
    static constexpr int32_t Multiply = 106;
    static constexpr int32_t Add = 107;
    static constexpr int32_t Subtract = 109;
    static constexpr int32_t Decimal = 110;
    static constexpr int32_t Divide = 111;
    // F1 to F12 are consecutive: F5 is F1 + 4 = 116, and F12 is F1 + 11 = 123.
    static constexpr int32_t F1 = 112;
    static constexpr int32_t F12 = 123;
    static constexpr int32_t NumLock = 144;
    static constexpr int32_t ScrollLock = 145;
    // Not next to the other punctuation codes; the minus key reports this value.
    static constexpr int32_t HyphenMinus = 173;
    static constexpr int32_t Comma = 188;
    static constexpr int32_t Period = 190;
    static constexpr int32_t Slash = 191;
    static constexpr int32_t BackQuote = 192;
    static constexpr int32_t OpenBracket = 219;
    static constexpr int32_t BackSlash = 220;
    static constexpr int32_t CloseBracket = 221;
    static constexpr int32_t Quote = 222;
};

} // namespace kha::input
