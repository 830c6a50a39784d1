/*
 * Turns one loaded image into a grid animation. load checks the tile size, asks the platform for
 * the image and, in the completion, cuts it with fromSpriteSheet before reporting. fromSpriteSheet
 * reads the image back from the asset catalogue, appends one placeholder frame and one bitmap per
 * cell, then registers the animation in the sprite-sheet registry and the image as a renderer
 * texture. update takes a texture id and copies each bitmap's UV range into the frame of the same
 * index.
 */
#include "com/loading/basicResources/TilesheetLoader.h"

#include "com/basicDisplay/SpriteSheetDB.h"
#include "com/gEngine/GEngine.h"
#include "kha/Assets.h"
#include "kha/Image.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <utility>

namespace com::loading::basicResources
{

using gEngine::tempStructures::Bitmap;

TilesheetLoader::TilesheetLoader(std::string imageName_, int32_t tileWidth_, int32_t tileHeight_, int32_t spacing_)
    : imageName(std::move(imageName_)), tileWidth(tileWidth_), tileHeight(tileHeight_), spacing(spacing_)
{
}

void TilesheetLoader::load(std::function<void()> onDone)
{
    // Checked before the request, so a bad size fails before any loading starts.
    checkTileSize();
    kha::Assets::loadImage(imageName,
                           [this, onDone = std::move(onDone)](const std::shared_ptr<kha::Image>&)
                           {
                               // The image argument is unused: fromSpriteSheet looks the image up
                               // again by name in the catalogue.
                               fromSpriteSheet();
                               onDone();
                           });
}

void TilesheetLoader::checkTileSize() const
{
    // Cutting divides the picture by the pitch: an empty tile (or a pitch of 0 or less) has no grid.
    if (tileWidth <= 0 || tileHeight <= 0 || tileWidth + 2 * spacing <= 0 || tileHeight + 2 * spacing <= 0)
    {
        throw lang::Error(lang::cat("Tile sheet ", imageName, " has a tile size of ", tileWidth, " x ", tileHeight,
                                    " with spacing ", spacing, "; a tile must be at least 1 pixel"));
    }
}

void TilesheetLoader::fromSpriteSheet()
{
    // Checked again because fromSpriteSheet is public and can be called without going through
    // load.
    checkTileSize();
    const auto slot = kha::Assets::images.member(imageName);
    const auto* held = std::get_if<std::shared_ptr<kha::Image>>(&slot);
    // A slot holding another alternative, or an empty pointer, counts as not loaded.
    std::shared_ptr<kha::Image> image = held ? *held : nullptr;
    if (!image)
    {
        throw lang::Error(lang::cat("Image ", imageName, " is not loaded"));
    }
    const int32_t pitchX = tileWidth + 2 * spacing;
    const int32_t pitchY = tileHeight + 2 * spacing;
    // Truncating division: a 100-pixel-wide image with tileWidth 30 and spacing 2 has a pitch of
    // 34 and gives 2 columns, and the leftover 32 pixels are dropped.
    const auto cols = static_cast<int32_t>(static_cast<double>(image->get_width()) / pitchX);
    const auto rows = static_cast<int32_t>(static_cast<double>(image->get_height()) / pitchY);
    // Zero when the image is smaller than one pitch in either direction; the loop then adds
    // nothing, so index % cols never runs with cols 0.
    const int32_t count = cols * rows;

    animation = std::make_shared<gEngine::AnimationData>();
    bitmaps.clear();
    for (int32_t index = 0; index < count; ++index)
    {
        // Every frame is the same tile-sized quad at the origin; only the UVs written by update
        // tell them apart.
        animation->frames.push_back(createFrame(0, 0, tileWidth, tileHeight, false));
        auto bitmap = std::make_shared<Bitmap>();
        // Row-major order: with 2 columns, index 3 is column 1, row 1, which places it at (pitchX,
        // pitchY).
        bitmap->x = pitchX * (index % cols);
        bitmap->y = pitchY * (index / cols);
        // The bitmap covers the whole cell, spacing on both sides included; extrude records that
        // margin.
        bitmap->width = pitchX;
        bitmap->height = pitchY;
        bitmap->name = lang::cat(imageName, index);
        bitmap->extrude = spacing;
        bitmap->image = image;
        bitmaps.push_back(std::move(bitmap));
    }
    animation->name = imageName;
    animation->labels = std::make_shared<gEngine::LabelList>();
    // The animation shows the image's own texture until update switches it to another id.
    animation->texturesID = gEngine::GEngine::i->addTexture(image);
    // Appended on every call, so cutting the same image twice registers two animations with the
    // same name.
    basicDisplay::SpriteSheetDB::get_i()->animations.push_back(animation);
}

void TilesheetLoader::update(int32_t textureId)
{
    // Needs a prior fromSpriteSheet, because animation is null before it.
    animation->texturesID = textureId;
    // Bounded by both sizes, so neither list is indexed past its end if their lengths differ.
    for (std::size_t index = 0; index < bitmaps.size() && index < animation->frames.size(); ++index)
    {
        const Bitmap& bitmap = *bitmaps[index];
        const auto minU = static_cast<float>(bitmap.minUV.x);
        const auto minV = static_cast<float>(bitmap.minUV.y);
        const auto maxU = static_cast<float>(bitmap.maxUV.x);
        const auto maxV = static_cast<float>(bitmap.maxUV.y);
        // The corners follow the vertex order of createFrame, so min V pairs with the quad's top
        // edge.
        animation->frames[index]->UVs = lang::Array<float>{minU, minV, minU, maxV, maxU, minV, maxU, maxV};
    }
}

std::shared_ptr<gEngine::Frame> TilesheetLoader::createFrame(int32_t x, int32_t y, int32_t width, int32_t height,
                                                             bool rotated)
{
    auto frame = std::make_shared<gEngine::Frame>();
    // Rotation swaps the extents of the draw area: a 10 by 20 quad, rotated, covers 20 across and
    // 10 down.
    const int32_t across = rotated ? height : width;
    const int32_t down = rotated ? width : height;
    frame->drawArea = std::make_shared<gEngine::DrawArea>(x, y, x + across, y + down);
    frame->UVs = lang::Array<float>{0, 0, 0, 1, 1, 0, 1, 1};
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    const auto fw = static_cast<float>(width);
    const auto fh = static_cast<float>(height);
    // When rotated, the first vertex (texture top-left) is placed at (x, y + width), which turns
    // the picture a quarter.
    frame->vertexs = rotated ? lang::Array<float>{fx, fy + fw, fx + fh, fy + fw, fx, fy, fx + fh, fy}
                             : lang::Array<float>{fx, fy, fx, fy + fh, fx + fw, fy, fx + fw, fy + fh};
    return frame;
}

} // namespace com::loading::basicResources
