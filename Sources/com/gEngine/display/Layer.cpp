/*
 * Draws, updates and measures a layer's children through its own matrix. Render may clip to
 * drawArea scaled to buffer pixels and then draws the children either itself or through the
 * filter. Each walk over mChildren is wrapped in a ChildrenLoop. While one runs, remove and
 * destroy pass removed children to release, which parks them in mRemovedInLoop. The outermost loop
 * frees them when it ends. Outside any loop, a removed child's handle is dropped at once.
 */
#include "com/gEngine/display/Layer.h"

#include "com/gEngine/Filter.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/painters/PaintMode.h"

#include <algorithm>
#include <cmath>

namespace com::gEngine::display
{

using kha::math::FastMatrix3;
using kha::math::FastMatrix4;

Layer::Layer()
{
    // rotation is already 0, so set_rotation returns early without touching the cache; cosAng and
    // sinAng are therefore set by hand.
    set_rotation(0);
    cosAng = 1;
    sinAng = 0;
}

std::shared_ptr<helpers::MinMax> Layer::set_drawArea(std::shared_ptr<helpers::MinMax> value)
{
    drawArea = std::move(value);
    return drawArea;
}

double Layer::set_rotation(double value)
{
    if (value == rotation)
    {
        return rotation;
    }
    rotation = value;
    sinAng = static_cast<float>(std::sin(value));
    cosAng = static_cast<float>(std::cos(value));
    return value;
}

FastMatrix4 Layer::localMatrix() const
{
    // A turn in the x-y plane by the cached cosine and sine; z and w stay as in the identity.
    const FastMatrix4 turn(cosAng, -sinAng, 0, 0, sinAng, cosAng, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    FastMatrix4 m = FastMatrix4::translation(-pivotX, -pivotY, 0) * FastMatrix4::scale(scaleX, scaleY, 1);
    m = m * turn;
    return m * FastMatrix4::translation(x, y, 0);
}

void Layer::render(painters::PaintMode& paintMode, const FastMatrix4& transform)
{
    const FastMatrix4 final = transform * localMatrix();
    if (!visible)
    {
        return;
    }
    const bool clipped = static_cast<bool>(drawArea);
    if (clipped)
    {
        // Flushes what earlier draws batched, so it is drawn under the clip that was in force
        // before this one.
        paintMode.render();
        scaleArea.setFrom(*drawArea);
        // Virtual pixels become buffer pixels: a clip 100 wide at a scaleWidth of 2 is pushed as
        // 200 wide.
        scaleArea.scale(static_cast<float>(GEngine::i->scaleWidth), static_cast<float>(GEngine::i->scaleHeigth));
        paintMode.adjustRenderArea(scaleArea);
    }
    // Held: a child may change the filter while it draws; the change shows from the next draw.
    if (const std::shared_ptr<Filter> drawingFilter = filter)
    {
        // The filter walks mChildren itself, so the loop marker keeps anything removed during its
        // draw alive until it returns.
        const ChildrenLoop loop(*this);
        drawingFilter->renderGroup(*this, mChildren, paintMode, final);
    }
    else
    {
        renderChildren(paintMode, final);
    }
    if (clipped)
    {
        // Flushes the clipped children before the full area is restored, so their vertices are
        // drawn clipped.
        paintMode.render();
        paintMode.resetRenderArea();
    }
}

Layer::ChildrenLoop::ChildrenLoop(Layer& layer_) : layer(layer_)
{
    ++layer.mLoops;
}

Layer::ChildrenLoop::~ChildrenLoop()
{
    if (--layer.mLoops == 0 && !layer.mRemovedInLoop.empty())
    {
        // Moved out first: a child's destructor may reach this layer again.
        const std::vector<std::shared_ptr<IDraw>> removed = std::move(layer.mRemovedInLoop);
        // A moved-from vector is valid but unspecified, so clear makes it empty for the next loop.
        layer.mRemovedInLoop.clear();
    }
}

void Layer::release(std::shared_ptr<IDraw> child)
{
    if (mLoops > 0)
    {
        mRemovedInLoop.push_back(std::move(child));
    }
}

void Layer::renderChildren(painters::PaintMode& paintMode, const FastMatrix4& transform)
{
    const ChildrenLoop loop(*this);
    // An index rather than an iterator, because a child added by push_back during the pass may
    // reallocate the vector.
    for (std::size_t k = 0; k < mChildren.size(); ++k)
    {
        mChildren[k]->render(paintMode, transform);
    }
}

void Layer::update(double dt)
{
    if (!playing)
    {
        return;
    }
    const ChildrenLoop loop(*this);
    for (std::size_t k = 0; k < mChildren.size(); ++k)
    {
        mChildren[k]->update(dt);
    }
}

void Layer::getDrawArea(helpers::MinMax& area)
{
    // Emptied first so that bounds from an earlier call do not merge in.
    drawAreaTemp.reset();
    {
        const ChildrenLoop loop(*this);
        for (std::size_t k = 0; k < mChildren.size(); ++k)
        {
            mChildren[k]->getDrawArea(drawAreaTemp);
        }
    }
    area.merge(drawAreaTemp);
    // The children report virtual pixels, so the clip is taken as it is, unscaled; the clip stack's
    // scratch box is left alone.
    if (drawArea)
    {
        area.intersection(*drawArea);
    }
}

FastMatrix3 Layer::getTransformation()
{
    const FastMatrix3 turn(cosAng, -sinAng, 0, sinAng, cosAng, 0, 0, 0, 1);
    // The same order as localMatrix, in 3x3 form, for points in the plane.
    return FastMatrix3::translation(-pivotX, -pivotY) * FastMatrix3::scale(scaleX, scaleY) * turn *
           FastMatrix3::translation(x, y);
}

FastMatrix3 Layer::getFinalTransformation()
{
    if (auto container = parent.lock())
    {
        // The parent's matrix goes on the left, as render multiplies transform by localMatrix.
        return container->getFinalTransformation() * getTransformation();
    }
    return getTransformation();
}

void Layer::remove(const IDraw* child)
{
    auto found = std::find_if(mChildren.begin(), mChildren.end(),
                              [child](const std::shared_ptr<IDraw>& c) { return c.get() == child; });
    if (found != mChildren.end())
    {
        // Moved out before the erase so that the erase does not drop the child; release decides
        // whether it waits for the loops.
        std::shared_ptr<IDraw> removed = std::move(*found);
        mChildren.erase(found);
        release(std::move(removed));
    }
}

void Layer::destroy()
{
    // Moved out and cleared as in the loop's destructor, and each child then goes through release
    // in turn.
    std::vector<std::shared_ptr<IDraw>> removed = std::move(mChildren);
    mChildren.clear();
    for (auto& child : removed)
    {
        release(std::move(child));
    }
}

void Layer::removeFromParent()
{
    if (auto container = parent.lock())
    {
        container->remove(this);
    }
}

void Layer::addChild(const std::shared_ptr<IDraw>& child)
{
    // When the layer is not owned by a shared_ptr, the lock is empty and so is the child's parent
    // link.
    child->parent = std::static_pointer_cast<IDrawContainer>(weak_from_this().lock());
    mChildren.push_back(child);
}

int32_t Layer::sortYCompare(const IDraw& a, const IDraw& b)
{
    if (a.y < b.y)
    {
        return -1;
    }
    if (b.y < a.y)
    {
        return 1;
    }
    return 0;
}

void Layer::sortY()
{
    // The sort is stable, so children with equal y keep their drawing order.
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [](const std::shared_ptr<IDraw>& a, const std::shared_ptr<IDraw>& b)
                     { return sortYCompare(*a, *b) < 0; });
}

} // namespace com::gEngine::display
