#pragma once

#include <cstdint>

namespace com::helpers
{

// One pooled render target, known by its texture id; lent out from construction.
class ImageProx
{
public:
    bool inUse = true;
    int32_t textureId;

    explicit ImageProx(int32_t textureId_) : textureId(textureId_) {}
};

} // namespace com::helpers
