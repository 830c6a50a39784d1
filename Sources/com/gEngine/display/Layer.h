#pragma once

#include "com/gEngine/display/IDrawContainer.h"
#include "com/helpers/MinMax.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace com::gEngine
{
class Filter;
}

namespace com::gEngine::display
{

// An ordered container of drawables, drawn in list order (the last on top), with its own position,
// scale, rotation and pivot, an optional clip rectangle and an optional filter.
//
// A child point is moved by (x, y) first, then rotated about the layer's origin, then scaled, then moved
// by (-pivotX, -pivotY). Render and update read the number of children again after each child, so a child
// added during the pass is visited and a removal shifts the rest. A child removed while the layer's loops run
// (by remove or destroy) lives until they end, so the child being visited is kept alive without holding a
// handle to each child.
class Layer : public IDrawContainer
{
public:
    Layer();

    std::vector<std::shared_ptr<IDraw>> mChildren;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    // When set, the children are drawn through it instead of by the layer.
    std::shared_ptr<Filter> filter;
    // The clip rectangle in virtual-screen pixels, or none.
    std::shared_ptr<helpers::MinMax> drawArea;
    // Cosine and sine of rotation, kept by set_rotation.
    float cosAng = 1.0f;
    float sinAng = 0.0f;
    // Scratch: drawArea in buffer pixels, pushed as the clip.
    helpers::MinMax scaleArea;
    // Scratch: the merged bounds of the children.
    helpers::MinMax drawAreaTemp;
    // When false, update does not reach the children.
    bool playing = true;

    std::shared_ptr<helpers::MinMax> set_drawArea(std::shared_ptr<helpers::MinMax> value);
    int32_t get_length() const { return static_cast<int32_t>(mChildren.size()); }

    double set_rotation(double value) override;
    void render(painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform) override;
    void update(double dt) override;
    void removeFromParent() override;
    // The children's bounds (virtual pixels), limited to the clip rectangle when there is one.
    void getDrawArea(helpers::MinMax& area) override;
    kha::math::FastMatrix3 getTransformation() override;
    kha::math::FastMatrix3 getFinalTransformation() override;
    void remove(const IDraw* child) override;

    // Sets the child's parent link to this layer and appends it (no check for duplicates).
    virtual void addChild(const std::shared_ptr<IDraw>& child);
    // Ascending y: the lowest child on the screen is drawn last.
    void sortY();
    static int32_t sortYCompare(const IDraw& a, const IDraw& b);
    void play() { playing = true; }
    void stop() { playing = false; }
    // Empties the children (their parent links stay).
    void destroy();
    int32_t blend() const { return 0; }

protected:
    // Marks a loop over mChildren for as long as it lives; the outermost releases what was removed meanwhile.
    class ChildrenLoop
    {
    public:
        explicit ChildrenLoop(Layer& layer_);
        ~ChildrenLoop();
        ChildrenLoop(const ChildrenLoop&) = delete;
        ChildrenLoop& operator=(const ChildrenLoop&) = delete;

    private:
        Layer& layer;
    };

    // T(-pivot) S R T(x, y): the layer's own matrix.
    kha::math::FastMatrix4 localMatrix() const;
    void renderChildren(painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform);

private:
    // Takes a child out of mChildren, kept in mRemovedInLoop while a loop runs.
    void release(std::shared_ptr<IDraw> child);

    // Loops over mChildren running now (a child may start another, as a filter asking for the bounds does).
    int32_t mLoops = 0;
    std::vector<std::shared_ptr<IDraw>> mRemovedInLoop;
};

} // namespace com::gEngine::display
