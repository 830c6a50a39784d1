#pragma once

#include <cstdint>

namespace kha::graphics4
{

// The texture unit a pipeline gave a named sampler; -1 when the shader has no sampler of that name
// (binding a texture there then does nothing).
struct TextureUnit
{
    int32_t unit = -1;
};

} // namespace kha::graphics4
