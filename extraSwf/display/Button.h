#pragma once

#include "com/gEngine/display/ClickTarget.h"
#include "com/gEngine/display/HitArea.h"
#include "extraSwf/display/Sprite.h"
#include "extraSwf/swfDecoder/ShapeInfo.h"
#include "lang/Callback.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace extraSwf::display
{

// A SWF button: a clip whose timeline stands still on frame 0 (mouse outside its hit area) or frame 1
// (inside), chosen at every render from where the mouse is then and shown from the next update on. The hit area is
// the bounding rectangle of each hit shape of frame 0, tested strictly inside, in virtual-screen pixels, where the
// render draws it: the parent's transform, the button's own placement (x, y, rotation, scale, pivot) and the shape's.
// The test runs, and the button can be clicked, also when it is invisible.
//
// The click follows the release, not the render: every render records the button's hit areas as drawn in the
// renderer's click targets, and a release of the mouse calls onMouseClick once if the frame on the screen when it came
// showed the button under it. A click decided inside the render, from the mouse as it is then and the buttons the
// render meets, cannot tell which frame the user saw: it clicks a button that a tick or a callback showed after the
// release, or one under where the mouse went since, misses a button rebuilt by the tick before the render, and runs
// after or before the ticks that read the release as the display's phase falls. Dispatched from the release against
// the last frame, each release clicks what was under it, before any tick sees it, and two releases are two clicks.
//
// The callback runs in place, so what it changes in itself is there at once. It may clear, replace or move
// onMouseClick, drop the button or drop the clips that draw it: what it captured and the button live until it returns.
// It may draw the stage too, or change what the next frame shows: a button it builds, adds or shows waits for the
// next release.
class Button : public Sprite, public com::gEngine::display::ClickTarget
{
public:
    Button(const std::string& swfName, int32_t id = -1);

    std::vector<std::shared_ptr<const swfDecoder::ShapeInfo>> hitShapes;
    // The placement matrix of each hit shape, at the same index. Only the pairs present are tested: a hit shape
    // without its matrix, or a matrix without its shape, tests nothing, as a null hit shape does.
    std::vector<kha::math::FastMatrix4> transforms;
    double checkMouseOverTime = 0;
    double checkMouseOverInterval = 0.2;
    std::any userData;
    lang::Callback<void(Button&)> onMouseClick;

    void render(com::gEngine::painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform) override;
    void update(double dt) override;
    // Whether the mouse is inside a hit area as the button draws under transform. A hit matrix that cannot be
    // inverted (a zero scale above the button) is not inside.
    bool mouseInside(const kha::math::FastMatrix4& transform) const;
    // Strictly inside the rectangle, given in twips.
    static bool insideRec(double x, double y, const swfDecoder::format::Rect& rect);
    // Calls onMouseClick, when set, with this button.
    void click() override;

private:
    void showFrame(int32_t frame);
    // Whether the mouse is inside a hit area as the button draws under transform; each area also goes to record.
    template <class Record> bool mouseInside(const kha::math::FastMatrix4& transform, Record record) const;
    // The matrix the button places its frame's items in under transform, before their own placements, when code has
    // moved the button; none when that is transform itself.
    std::optional<kha::math::FastMatrix4> movedMatrix(const kha::math::FastMatrix4& transform) const;
};

} // namespace extraSwf::display
