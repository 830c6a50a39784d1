/*
 * Builds the pass-ending marker through Painter::create, forwarding only autoDestroy.
 */
#include "com/gEngine/shaders/ShDontRender.h"

namespace com::gEngine::shaders
{

std::shared_ptr<ShDontRender> ShDontRender::create(bool autoDestroy)
{
    return Painter::create<ShDontRender>(autoDestroy);
}

} // namespace com::gEngine::shaders
