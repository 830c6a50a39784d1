#pragma once

#include <cstdint>

namespace com::framework::utils
{

// Button and axis numbers of the standard pad as the platform reports them. Buttons read 0 or 1, except
// the triggers (6 and 7), which carry their analog value; the triggers are also axes 4 and 5.
class XboxJoystick
{
public:
    static constexpr int32_t A = 0;
    static constexpr int32_t B = 1;
    static constexpr int32_t X = 2;
    static constexpr int32_t Y = 3;
    static constexpr int32_t LB = 4;
    static constexpr int32_t RB = 5;
    static constexpr int32_t LT = 6;
    static constexpr int32_t RT = 7;
    static constexpr int32_t SELECT = 8;
    static constexpr int32_t START = 9;
    static constexpr int32_t LEFT_ANALOG = 10;
    static constexpr int32_t RIGHT_ANALOG = 11;
    static constexpr int32_t UP_DPAD = 12;
    static constexpr int32_t DOWN_DPAD = 13;
    static constexpr int32_t LEFT_DPAD = 14;
    static constexpr int32_t RIGHT_DPAD = 15;

    static constexpr int32_t AXIS_LEFTX = 0;
    static constexpr int32_t AXIS_LEFTY = 1;
    static constexpr int32_t AXIS_RIGHTX = 2;
    static constexpr int32_t AXIS_RIGHTY = 3;
    static constexpr int32_t ANALOG_LT = 4;
    static constexpr int32_t ANALOG_RT = 5;
};

} // namespace com::framework::utils
