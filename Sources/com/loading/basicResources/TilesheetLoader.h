#pragma once

#include "com/gEngine/AnimationData.h"
#include "com/gEngine/Frame.h"
#include "com/gEngine/tempStructures/Bitmap.h"
#include "com/loading/AtlasJoinable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace com::loading::basicResources
{

// Loads an image asset, cuts it into a grid of equal cells and registers one animation named like the
// image in the sprite-sheet registry, the image entering the renderer's texture table. Cells follow each
// other at a pitch of tile size plus twice the spacing; a picture smaller than one cell gives an animation
// without frames. Every frame is the same quad from (0, 0) to the tile size showing the whole texture; the
// bitmaps record where each cell lies, and only update gives the frames their cells' coordinates.
class TilesheetLoader : public AtlasJoinable
{
public:
    // The image's asset name, also the animation's name.
    std::string imageName;
    // One frame's size in pixels.
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    // Margin in pixels on every side of each frame's cell.
    int32_t spacing = 0;
    // One per frame, in frame order; empty until loaded.
    std::vector<std::shared_ptr<gEngine::tempStructures::Bitmap>> bitmaps;
    // Null until loaded.
    std::shared_ptr<gEngine::AnimationData> animation;

    TilesheetLoader(std::string imageName_, int32_t tileWidth_, int32_t tileHeight_, int32_t spacing_);

    // Loads the image through the platform and cuts it; onDone runs before this returns. A tile width or
    // height of 0 or less raises an error naming the asset, before anything is loaded.
    void load(std::function<void()> onDone) override;
    void unload() override {}
    std::vector<std::shared_ptr<gEngine::tempStructures::Bitmap>> getBitmaps() override { return bitmaps; }
    void update(int32_t textureId) override;
    // Cuts the image in the catalogue slot of imageName and registers the animation and the texture.
    void fromSpriteSheet();

    // A quad at (x, y) of width by height pixels with texture coordinates over the whole texture, corners
    // top-left, bottom-left, top-right, bottom-right; rotated, the picture is turned a quarter so that it
    // covers height across and width down.
    static std::shared_ptr<gEngine::Frame> createFrame(int32_t x, int32_t y, int32_t width, int32_t height,
                                                       bool rotated);

private:
    void checkTileSize() const;
};

} // namespace com::loading::basicResources
