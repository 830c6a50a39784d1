#pragma once

#include "kha/math/FastMatrix3.h"
#include "kha/math/FastMatrix4.h"

#include <memory>
#include <optional>
#include <string>

namespace com::helpers
{
class MinMax;
}
namespace com::gEngine::painters
{
class PaintMode;
}

namespace com::gEngine::display
{

class IDrawContainer;

// Everything drawable in the display tree. Positions are pixels of the virtual screen in the parent's
// coordinates, y down; rotation is radians and is written through set_rotation.
//
// Drawables are shared (std::shared_ptr); the parent link does not own and is set by the container's
// addChild. Removing a child leaves the link as it was.
class IDraw : public std::enable_shared_from_this<IDraw>
{
public:
    virtual ~IDraw() = default;

    float x = 0.0f;
    float y = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    double rotation = 0.0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::weak_ptr<IDrawContainer> parent;
    // When false, render draws nothing.
    bool visible = true;

    virtual double set_rotation(double value) = 0;
    // Draws into the stage's batching state; transform maps the parent's coordinates to the virtual screen.
    virtual void render(painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform) = 0;
    // Advances by dt seconds.
    virtual void update(double dt) = 0;
    virtual void removeFromParent() = 0;
    // Grows area by the bounds drawn at the last render, in the coordinates drawn in.
    virtual void getDrawArea(helpers::MinMax& area) = 0;
    virtual kha::math::FastMatrix3 getTransformation() = 0;
    // From the object's coordinates through its parents.
    virtual kha::math::FastMatrix3 getFinalTransformation() = 0;

    // The fields above by name ("x", "y", "offsetX", "offsetY", "rotation", "scaleX", "scaleY", "visible"
    // as 0 or 1); an unknown name reads nothing and writes nothing (set answers false). Writing "rotation"
    // goes through set_rotation.
    std::optional<double> getProperty(const std::string& name) const;
    bool setProperty(const std::string& name, double value);
};

} // namespace com::gEngine::display
