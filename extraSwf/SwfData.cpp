/*
 * Builds a movie that is fixed once made. Each list of timelines, meshes and hit shapes is indexed
 * into a map by id. Lookups give null for ids the movie lacks, and unload frees the GPU buffers of
 * the meshes.
 */
#include "extraSwf/SwfData.h"

#include <utility>

namespace extraSwf
{

namespace
{

// Assignment through map[] overwrites, so with ids 3, 5, 3 in the list the second entry with id 3
// is the one kept.
template <class T> std::map<int32_t, std::shared_ptr<const T>> byId(const std::vector<std::shared_ptr<const T>>& list)
{
    std::map<int32_t, std::shared_ptr<const T>> map;
    for (const auto& entry : list)
    {
        map[entry->id] = entry;
    }
    return map;
}

template <class T> std::shared_ptr<const T> lookup(const std::map<int32_t, std::shared_ptr<const T>>& map, int32_t id)
{
    const auto found = map.find(id);
    // A missing id gives null rather than an error, so each getter's caller must test the result.
    return found == map.end() ? nullptr : found->second;
}

} // namespace

SwfData::SwfData(std::string name_, int32_t frameRate_,
                 const std::vector<std::shared_ptr<const display::SpriteDrawInfo>>& sprites_,
                 const std::vector<std::shared_ptr<const display::ShapeDrawInfo>>& shapes_,
                 const std::vector<std::shared_ptr<const swfDecoder::ShapeInfo>>& hitShapes_)
    : name(std::move(name_)), sprites(byId(sprites_)), shapes(byId(shapes_)), hitShapes(byId(hitShapes_)),
      frameRate(frameRate_)
{
}

std::shared_ptr<const display::ShapeDrawInfo> SwfData::getShape(int32_t id) const
{
    return lookup(shapes, id);
}

std::shared_ptr<const display::SpriteDrawInfo> SwfData::getSprite(int32_t id) const
{
    return lookup(sprites, id);
}

std::shared_ptr<const swfDecoder::ShapeInfo> SwfData::getHitShape(int32_t id) const
{
    return lookup(hitShapes, id);
}

void SwfData::unload()
{
    // Only the GPU buffers go. The map entries and their shared pointers stay, so getShape still
    // returns the shapes after an unload.
    for (const auto& [id, shape] : shapes)
    {
        shape->indexBuffer->delete_();
        shape->vertexBuffer->delete_();
    }
}

} // namespace extraSwf
