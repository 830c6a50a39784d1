#pragma once

#include "com/gEngine/tempStructures/Bitmap.h"
#include "com/loading/Resource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace com::loading
{

// A resource whose pictures an atlas builder could pack into one shared texture. No atlas builder exists:
// nothing asks a resource for these operations.
class AtlasJoinable : public Resource
{
public:
    // One entry per picture, with its place in its source image.
    virtual std::vector<std::shared_ptr<gEngine::tempStructures::Bitmap>> getBitmaps() = 0;
    // Rebinds the resource's animation to textureId, its frames taking the bitmaps' texture coordinates.
    virtual void update(int32_t textureId) = 0;
};

} // namespace com::loading
