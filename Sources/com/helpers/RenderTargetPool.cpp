/*
 * Tracks the lending of render targets by texture id. getFreeImageId lends the first free target
 * in creation order, release and releaseAll take targets back, and clear forgets them all. Ids are
 * searched linearly, and only the first entry with a matching id is touched.
 */
#include "com/helpers/RenderTargetPool.h"

#include "lang/Error.h"
#include "lang/Text.h"

namespace com::helpers
{

int32_t RenderTargetPool::getFreeImageId()
{
    for (ImageProx& target : targets)
    {
        if (!target.inUse)
        {
            target.inUse = true;
            return target.textureId;
        }
    }
    return -1;
}

void RenderTargetPool::addRenderTarget(int32_t textureId)
{
    targets.emplace_back(textureId);
}

void RenderTargetPool::release(int32_t textureId)
{
    for (ImageProx& target : targets)
    {
        if (target.textureId == textureId)
        {
            target.inUse = false;
            return;
        }
    }
    // Reached only when no entry has this id, which includes every id after a clear.
    throw lang::Error(lang::cat("render target ", textureId, " not found"));
}

void RenderTargetPool::releaseAll()
{
    for (ImageProx& target : targets)
    {
        target.inUse = false;
    }
}

void RenderTargetPool::clear()
{
    targets.clear();
    ++clears;
}

} // namespace com::helpers
