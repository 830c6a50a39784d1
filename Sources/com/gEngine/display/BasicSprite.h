#pragma once

#include "com/gEngine/AnimationData.h"
#include "com/gEngine/display/IDraw.h"
#include "com/gEngine/helper/Timeline.h"
#include "com/gEngine/painters/PaintInfo.h"
#include "com/helpers/MinMax.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace com::gEngine
{
class Filter;
}
namespace com::gEngine::painters
{
class Painter;
}

namespace com::gEngine::display
{

// The textured, animated drawable: it shows the frame of its animation that its timeline points at.
//
// Each corner (vx, vy) of a frame lands at transform * (x + R (offset + S (v - pivot))): scale and rotation
// turn about the pivot, and the offset turns with the sprite. The vertices go straight into one of nine
// shared painters (plain, alpha and colour-transform layouts, each with the blends default, none and add),
// so consecutive sprites with one painter, texture, blend and filters are one draw call.
//
// The painters are built by the first sprite constructed (a GPU device must exist) and kept for the whole
// run. Sprites made from one animation share it until makeUnique or animationData copies it.
class BasicSprite : public IDraw
{
public:
    static constexpr int32_t BLEND_DEFAULT = 0;
    static constexpr int32_t BLEND_NONE = 1;
    static constexpr int32_t BLEND_ADD = 2;

    explicit BasicSprite(std::shared_ptr<AnimationData> animationData);

    // Index into the painter tables: 0 default, 1 none, 2 add; render raises an error for another value.
    int32_t blend = BLEND_DEFAULT;
    // Cached by set_rotation in single precision; render uses these, not rotation.
    float cosAng = 1.0f;
    float sinAng = 0.0f;
    // Point of the frame placed at the position plus the rotated offset.
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    std::shared_ptr<AnimationData> mAnimationData;
    // Carried for callers.
    int32_t mTileSheetId = 0;
    // Carried for callers; the corner opacities come from the frame.
    float alpha = 1.0f;
    float skewX = 0.0f;
    float skewY = 0.0f;
    float tanSkewX = 0.0f;
    float tanSkewY = 0.0f;
    // Draw through the colour-transform painter even when the frame carries no colour data.
    bool colorTransform = false;
    float addRed = 0.0f;
    float addGreen = 0.0f;
    float addBlue = 0.0f;
    float addAlpha = 0.0f;
    float mulRed = 1.0f;
    float mulGreen = 1.0f;
    float mulBlue = 1.0f;
    float mulAlpha = 1.0f;
    // Texture sampled, taken from the animation once, at construction.
    int32_t mTextureId = -1;
    bool dataUnique = false;
    std::optional<kha::graphics4::TextureFilter> textureFilter = kha::graphics4::TextureFilter::LinearFilter;
    std::optional<kha::graphics4::MipMapFilter> mipMapFilter = kha::graphics4::MipMapFilter::NoMipFilter;
    std::shared_ptr<Filter> filter;
    helper::Timeline timeline;
    // The batch key, refilled by every render.
    painters::PaintInfo paintInfo;
    // Bounds of the corners written by the last visible render, in the coordinates of its transform.
    helpers::MinMax drawArea;

    // Index by blend: 4, 5 and 12 floats a vertex.
    static std::array<std::shared_ptr<painters::Painter>, 3> simplePainters;
    static std::array<std::shared_ptr<painters::Painter>, 3> alphaPainters;
    static std::array<std::shared_ptr<painters::Painter>, 3> colorPainters;
    static bool paintersInitialized;

    double set_rotation(double value) override;
    void render(painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform) override;
    void update(double dt) override;
    void removeFromParent() override;
    void getDrawArea(helpers::MinMax& area) override;
    // T(x + pivot + offset) S R: not the matrix render uses (the offset is not rotated).
    kha::math::FastMatrix3 getTransformation() override;
    // Only the parent's own transformation enters, not that of its parents.
    kha::math::FastMatrix3 getFinalTransformation() override;

    // A new sprite on the same animation data with every setting at its initial value.
    std::shared_ptr<BasicSprite> clone() const;
    // Gives the sprite a private copy of its animation (again at every call).
    void makeUnique();
    // The sprite's private animation, made on first use; change frames through it.
    std::shared_ptr<AnimationData> animationData();
    double set_skewX(double value);
    double set_skewY(double value);
    void colorAdd(double r = 0, double g = 0, double b = 0, double a = 0);
    void colorMultiplication(double r = 1, double g = 1, double b = 1, double a = 1);
    // False exactly when the multipliers sum to 0 and every offset is 0.
    bool overrideColorTransform() const;
    // Makes the current frame's centre the pivot.
    void recenter();
    // The current frame's bounds (not a copy); null when the frame is missing.
    std::shared_ptr<DrawArea> localDrawArea() const;
    double width() const;
    double height() const;

    static void writeColorVertex(double x, double y, double u, double v, double mulR, double mulG, double mulB,
                                 double mulA, double addR, double addG, double addB, double addA, float* buffer,
                                 int32_t offset);

private:
    // The frame at the timeline's index, or null when the index lies outside the frames.
    const Frame* currentFrame() const;
    static void initPainters();
};

} // namespace com::gEngine::display
