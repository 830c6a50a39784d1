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
// The callback may clear or replace onMouseClick, drop the button or drop the clips that draw it: it runs as a copy,
// which keeps what it captured until it returns, with the button held as long. Unless it cleared or replaced itself,
// the copy then takes its place, so what the callback changes in itself is there at the next click.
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
};

} // namespace extraSwf::display
