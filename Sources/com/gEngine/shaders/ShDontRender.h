#pragma once

#include "com/gEngine/painters/Painter.h"

#include <memory>

namespace com::gEngine::shaders
{

// A marker in the painter list a Filter is built from: it ends a pass that leaves its picture on a pooled
// target for the next pass. It is never drawn with.
class ShDontRender : public painters::Painter
{
public:
    static std::shared_ptr<ShDontRender> create(bool autoDestroy = true);
};

} // namespace com::gEngine::shaders
