#pragma once

#include "extraSwf/display/Sprite.h"
#include "extraSwf/swfDecoder/ShapeInfo.h"
#include "lang/Callback.h"

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace com::framework::utils
{
class Input;
}

namespace extraSwf::display
{

// A SWF button: a clip whose timeline stands still on frame 0 (mouse outside its hit area) or frame 1
// (inside), chosen at every render and shown from the next update on. The hit area is the bounding
// rectangle of each hit shape of frame 0, tested strictly inside, in virtual-screen pixels; the test runs
// and a release inside calls onMouseClick also when the button is invisible.
//
// One release clicks a button at most once, however often its render pass draws it: a draw within a callback, a
// move in the tree, two cameras. And only a button that was on the screen the release was made on: drawn in the
// pass before, or in this one before any click callback ran. So a button that a callback builds, adds or shows waits
// for the next release, while one first drawn by a pass that no callback has changed yet is clicked.
//
// The callback runs in place, so what it changes in itself is there at once. It may clear, replace or move
// onMouseClick, drop the button or drop the clips that draw it: what it captured and the button live until it returns.
// It may draw the stage too.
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
    // Whether the button was on the screen when the mouse was released, decided at its first render in a pass.
    bool onScreenAtRelease(const com::framework::utils::Input& input);
    void click(com::framework::utils::Input& input);

    // The render pass of the last render, 0 before the first, and whether the button was on the screen then.
    uint64_t drawnInPass = 0;
    bool onScreen = false;
    // The pass whose release clicked the button last.
    uint64_t clickedInPass = 0;
};

} // namespace extraSwf::display
