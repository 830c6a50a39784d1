#pragma once

#include "com/gEngine/painters/Painter.h"

#include <memory>

namespace com::gEngine::shaders
{

// A marker in the painter list a Filter is built from: it ends a pass whose last painter draws onto the
// canvas that was current when the filter started. It is never drawn with.
class ShRender : public painters::Painter
{
public:
    // Carried for callers; nothing reads it.
    bool directDraw = true;

    explicit ShRender(bool directDraw_ = true) : directDraw(directDraw_) {}

    static std::shared_ptr<ShRender> create(bool directDraw = true);
};

} // namespace com::gEngine::shaders
