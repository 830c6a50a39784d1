#pragma once

#include "com/helpers/ImageProx.h"

#include <cstdint>
#include <vector>

namespace com::helpers
{

// Which pooled render targets exist (by texture id) and which are lent out. The images themselves live in
// the renderer's texture table; the renderer creates, recreates and unloads them.
class RenderTargetPool
{
public:
    // Every pooled target of the current state, in order of creation.
    std::vector<ImageProx> targets;

    // Lends the first free target; -1 when none is free.
    int32_t getFreeImageId();
    // Records a new target, lent out at once.
    void addRenderTarget(int32_t textureId);
    // Takes a target back (also when it was free); raises "render target <id> not found" for an unknown id.
    void release(int32_t textureId);
    void releaseAll();
    // Forgets every target; the images are not touched.
    void clear();
};

} // namespace com::helpers
