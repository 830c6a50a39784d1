#pragma once

#include "com/gEngine/display/BasicSprite.h"

#include <cstdint>
#include <memory>

namespace com::gEngine::helper
{

// A solid rectangle: a sprite of the unit square over one texture, sized by scaleX and scaleY (its width
// and height in pixels, from its top-left corner). Over the opaque black texture 1 the colour-transform
// painter shows the colour offsets, which setColor sets.
class RectangleDisplay : public display::BasicSprite
{
public:
    // Shared by every rectangle; unset until init.
    static std::shared_ptr<AnimationData> data;

    // Builds the shared unit-square animation over textureId ("rec?"). Rectangles made before keep the old.
    static void init(int32_t textureId);

    // init must have run.
    RectangleDisplay();

    // Colour from 0 to 255 a channel, opaque; turns the colour transform on.
    void setColor(int32_t r, int32_t g, int32_t b);
};

} // namespace com::gEngine::helper
