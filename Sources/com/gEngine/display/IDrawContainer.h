#pragma once

#include "com/gEngine/display/IDraw.h"

namespace com::gEngine::display
{

// A drawable that holds children.
class IDrawContainer : public IDraw
{
public:
    // Takes child (compared by identity) out of the children; nothing when absent.
    virtual void remove(const IDraw* child) = 0;
};

} // namespace com::gEngine::display
