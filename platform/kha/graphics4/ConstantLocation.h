#pragma once

#include <cstdint>

namespace kha::graphics4
{

// Where a pipeline keeps a named shader constant; -1 when the shader has no constant of that name (setting
// it then does nothing). Setting it after the pipeline's program was deleted is an error, also when a later
// program got the name back: the serial tells them apart.
struct ConstantLocation
{
    int32_t location = -1;
    uint32_t program = 0;
    uint64_t programSerial = 0;
};

} // namespace kha::graphics4
