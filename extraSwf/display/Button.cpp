/*
 * Makes a SWF button a Sprite that stays on frame 0 or 1, picked from the mouse at each render.
 * The constructor pairs each hit shape of frame 0 with its item's placement matrix. mouseInside
 * walks those pairs under the drawn matrix, hands every hit area to a recorder and reports whether
 * the mouse lies in one. render uses that recorder to add click targets to the engine, and click
 * forwards to onMouseClick.
 */
#include "extraSwf/display/Button.h"

#include "com/framework/utils/Input.h"
#include "com/gEngine/GEngine.h"

#include <algorithm>
#include <optional>

namespace extraSwf::display
{

using com::gEngine::display::HitArea;
using kha::math::FastMatrix4;

Button::Button(const std::string& swfName, int32_t id) : Sprite(swfName, id)
{
    // Frame 0 is set first, so a button starts in its outside state; a timeline without frames
    // keeps no hit shapes and is never inside.
    showFrame(0);
    if (baseSprite->frames.empty())
    {
        return;
    }
    for (const auto& item : baseSprite->frames[0]->shapeProxys)
    {
        // Only items with a hit shape are kept, and both lists grow together, so they stay
        // index-aligned.
        if (const auto shape = data->getHitShape(item->id))
        {
            hitShapes.push_back(shape);
            transforms.push_back(placementMatrix(*item, 0, 0));
        }
    }
}

void Button::showFrame(int32_t frame)
{
    timeline.currentFrame = frame;
    timeline.currentTime = 0;
    timeline.playing = false;
    timeline.frameJump = true;
}

template <class Record> bool Button::mouseInside(const FastMatrix4& transform, Record record) const
{
    const auto& input = com::framework::utils::Input::i;
    // Without an input device the mouse is never inside, but the areas are still recorded.
    const auto mx = input ? static_cast<float>(input->getMouseX()) : 0.0f;
    const auto my = input ? static_cast<float>(input->getMouseY()) : 0.0f;
    bool inside = false;
    const std::optional<FastMatrix4> moved = movedMatrix(transform);
    const FastMatrix4& drawn = moved ? *moved : transform;
    const size_t pairs = std::min(hitShapes.size(), transforms.size());
    for (size_t k = 0; k < pairs; ++k)
    {
        if (!hitShapes[k])
        {
            continue;
        }
        const auto& rect = hitShapes[k]->bounds;
        // An area that cannot be made, from a matrix with no inverse, is neither recorded nor
        // tested.
        if (const auto area = HitArea::of(drawn.multmat(transforms[k]), rect.left, rect.top, rect.right, rect.bottom))
        {
            // record runs before the short-circuit below, so every area reaches the click targets
            // even after one already holds the mouse.
            record(*area);
            inside = inside || (input && area->contains(mx, my));
        }
    }
    return inside;
}

void Button::render(com::gEngine::painters::PaintMode& paintMode, const FastMatrix4& transform)
{
    Sprite::render(paintMode, transform);
    checkMouseOverTime = checkMouseOverInterval;
    const auto& engine = com::gEngine::GEngine::i;
    const bool inside = mouseInside(transform,
                                    [&](const HitArea& area)
                                    {
                                        if (engine)
                                        {
                                            engine->clickTargets.add(*this, *this, area);
                                        }
                                    });
    // Chosen after the sprite has drawn, so this render still shows the previous choice.
    showFrame(inside ? 1 : 0);
}

void Button::click()
{
    if (onMouseClick)
    {
        onMouseClick(*this);
    }
}

void Button::update(double dt)
{
    Sprite::update(dt);
    checkMouseOverTime -= dt;
}

bool Button::mouseInside(const FastMatrix4& transform) const
{
    return mouseInside(transform, [](const HitArea&) {});
}

std::optional<FastMatrix4> Button::movedMatrix(const FastMatrix4& transform) const
{
    // A button keeps its own placement at the defaults unless code moves it, as every button its clip makes does:
    // its items are then placed in the parent's transform itself.
    if (x == 0 && y == 0 && scaleX == 1 && scaleY == 1 && cosAngle == 1 && sinAngle == 0 && offsetX == 0 &&
        offsetY == 0)
    {
        return std::nullopt;
    }
    return clipMatrix(transform).multmat(FastMatrix4::translation(offsetX, offsetY, 0));
}

bool Button::insideRec(double x, double y, const swfDecoder::format::Rect& rect)
{
    // Twips to pixels by 20: a rect from 0 to 200 twips spans 0 to 10 pixels, and an x of exactly
    // 10 is outside, as the test is strict.
    return rect.left / 20.0 < x && x < rect.right / 20.0 && rect.top / 20.0 < y && y < rect.bottom / 20.0;
}

} // namespace extraSwf::display
