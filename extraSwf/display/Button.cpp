#include "extraSwf/display/Button.h"

#include "com/framework/utils/Input.h"

#include <algorithm>
#include <cmath>

namespace extraSwf::display
{

using kha::math::FastMatrix4;

Button::Button(const std::string& swfName, int32_t id) : Sprite(swfName, id)
{
    showFrame(0);
    if (baseSprite->frames.empty())
    {
        return;
    }
    for (const auto& item : baseSprite->frames[0]->shapeProxys)
    {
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

void Button::render(com::gEngine::painters::PaintMode& paintMode, const FastMatrix4& transform)
{
    Sprite::render(paintMode, transform);
    checkMouseOverTime = checkMouseOverInterval;
    const bool inside = mouseInside(transform);
    showFrame(inside ? 1 : 0);
    const auto& input = com::framework::utils::Input::i;
    if (!input)
    {
        return;
    }
    if (onScreenAtRelease(*input) && inside && input->isMouseReleasedForRenders() &&
        clickedInPass != input->renderPass() && onMouseClick)
    {
        click(*input);
    }
}

bool Button::onScreenAtRelease(const com::framework::utils::Input& input)
{
    const uint64_t pass = input.renderPass();
    if (drawnInPass != pass)
    {
        onScreen = (drawnInPass != 0 && drawnInPass + 1 == pass) || !input.clickedInThisPass();
        drawnInPass = pass;
    }
    return onScreen;
}

void Button::click(com::framework::utils::Input& input)
{
    // The button lives until the call returns: the callback may drop it.
    const std::shared_ptr<IDraw> held = weak_from_this().lock();
    // Marked before the call: a draw within it does not click this button again.
    clickedInPass = input.renderPass();
    input.noteClick();
    onMouseClick(*this);
}

void Button::update(double dt)
{
    Sprite::update(dt);
    checkMouseOverTime -= dt;
}

bool Button::mouseInside(const FastMatrix4& transform) const
{
    const auto& input = com::framework::utils::Input::i;
    if (!input)
    {
        return false;
    }
    const auto mx = static_cast<float>(input->getMouseX());
    const auto my = static_cast<float>(input->getMouseY());
    const size_t pairs = std::min(hitShapes.size(), transforms.size());
    for (size_t k = 0; k < pairs; ++k)
    {
        if (!hitShapes[k])
        {
            continue;
        }
        const FastMatrix4 m = transform.multmat(transforms[k]);
        const float det = m.determinant();
        if (!std::isfinite(det) || std::abs(det) < 0.000001f)
        {
            continue;
        }
        const kha::math::FastVector4 local = m.inverse().multvec(kha::math::FastVector4(mx, my, 0, 1));
        if (insideRec(local.x, local.y, hitShapes[k]->bounds))
        {
            return true;
        }
    }
    return false;
}

bool Button::insideRec(double x, double y, const swfDecoder::format::Rect& rect)
{
    return rect.left / 20.0 < x && x < rect.right / 20.0 && rect.top / 20.0 < y && y < rect.bottom / 20.0;
}

} // namespace extraSwf::display
