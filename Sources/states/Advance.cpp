/*
 * Reports whether the player asked to advance, reading the shared input's pressed keys and the
 * first gamepad's pressed buttons.
 */
#include "states/Advance.h"

#include "com/framework/utils/Input.h"
#include "com/framework/utils/XboxJoystick.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace states
{

namespace
{

constexpr int32_t KEY_SPACE = 32;

bool contains(const std::vector<int32_t>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

bool advancePressed()
{
    const auto& input = com::framework::utils::Input::i;
    if (contains(input->mKeysPressed, KEY_SPACE))
    {
        return true;
    }
    // A missing gamepad gives false rather than an out-of-range access.
    return !input->joysticks.empty() && contains(input->joysticks[0]->pressed, com::framework::utils::XboxJoystick::A);
}

} // namespace states
