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
    // How often the pool has been emptied: a target lent before the latest clear is no longer the pool's, even where
    // a later target has its id.
    uint64_t clears = 0;

    // Lends the first free target; -1 when none is free.
    int32_t getFreeImageId();
    // Records a new target, lent out at once.
    void addRenderTarget(int32_t textureId);
    // Takes a target back (also when it was free); raises "render target <id> not found" for an unknown id.
    void release(int32_t textureId);
    void releaseAll();
    // Forgets every target and counts the clear; the images are not touched.
    void clear();
};

} // namespace com::helpers
