/*
 * Builds a tile-sheet loader that treats a whole image as a single tile. It starts with zero tile
 * sizes and, where the asset list holds a description for the image, takes the tile size from the
 * recorded original width and height.
 */
#include "com/loading/basicResources/ImageLoader.h"

#include "kha/Assets.h"

#include <utility>
#include <variant>

namespace com::loading::basicResources
{

namespace
{

const kha::AssetDescription* describe(const kha::AssetList<kha::Image>::Member& member)
{
    return std::get_if<kha::AssetDescription>(&member);
}

} // namespace

ImageLoader::ImageLoader(std::string name) : TilesheetLoader(std::move(name), 0, 0, 0)
{
    const auto member = kha::Assets::images.member(imageName + "Description");
    // The member is a variant; get_if yields null when it holds no description, and then both
    // sizes stay zero.
    if (const kha::AssetDescription* description = describe(member))
    {
        tileWidth = description->original_width;
        tileHeight = description->original_height;
    }
}

} // namespace com::loading::basicResources
