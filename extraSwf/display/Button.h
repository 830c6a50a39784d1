#pragma once

#include "extraSwf/display/Sprite.h"
#include "extraSwf/swfDecoder/ShapeInfo.h"
#include "lang/Callback.h"

#include <any>
#include <memory>
#include <vector>

namespace extraSwf::display
{

// A SWF button: a clip whose timeline stands still on frame 0 (mouse outside its hit area) or frame 1
// (inside), chosen at every render and shown from the next update on. The hit area is the bounding
// rectangle of each hit shape of frame 0, tested strictly inside, in virtual-screen pixels; the test runs
// and a release inside calls onMouseClick also when the button is invisible, once per render (so once per
// camera that draws it).
//
// The callback runs in place, so what it changes in itself is there at once. It may clear, replace or move
// onMouseClick, drop the button or drop the clips that draw it: what it captured and the button live until it returns.
// It may draw the stage too: within its own call the button does not call it again, though the release is still set.
class Button : public Sprite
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
    // A hit matrix that cannot be inverted (a zero scale above the button) is not inside.
    bool mouseInside(const kha::math::FastMatrix4& transform) const;
    // Strictly inside the rectangle, given in twips.
    static bool insideRec(double x, double y, const swfDecoder::format::Rect& rect);

private:
    void showFrame(int32_t frame);
    void click();

    // The callback is running: a draw within it does not click this button again.
    bool clicking = false;
};

} // namespace extraSwf::display
