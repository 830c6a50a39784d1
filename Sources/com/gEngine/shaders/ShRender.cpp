/*
 * Builds the marker with autoDestroy on and no optional second argument, forwarding directDraw.
 */
#include "com/gEngine/shaders/ShRender.h"

namespace com::gEngine::shaders
{

std::shared_ptr<ShRender> ShRender::create(bool directDraw)
{
    return Painter::create<ShRender>(true, std::nullopt, directDraw);
}

} // namespace com::gEngine::shaders
