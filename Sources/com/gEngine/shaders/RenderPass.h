#pragma once

#include "com/gEngine/painters/IPainter.h"

#include <memory>
#include <vector>

namespace com::gEngine::shaders
{

// One pass of a Filter: its painters in order, and whether the last of them draws onto the outer canvas
// (the canvas current when the filter started). A pass with renderAtEnd holds at least one painter.
class RenderPass
{
public:
    std::vector<std::shared_ptr<painters::IPainter>> filters;
    bool renderAtEnd;

    RenderPass(std::vector<std::shared_ptr<painters::IPainter>> filters_, bool renderAtEnd_)
        : filters(std::move(filters_)), renderAtEnd(renderAtEnd_)
    {
    }
};

} // namespace com::gEngine::shaders
