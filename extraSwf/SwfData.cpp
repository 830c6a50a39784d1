#include "extraSwf/SwfData.h"

namespace extraSwf
{

namespace
{

template <class T> std::shared_ptr<T> lookup(const std::map<int32_t, std::shared_ptr<T>>& map, int32_t id)
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

SwfData::SwfData(std::string name_, int32_t frameRate_,
                 const std::vector<std::shared_ptr<display::SpriteDrawInfo>>& sprites_,
                 const std::vector<std::shared_ptr<display::ShapeDrawInfo>>& shapes_,
                 const std::vector<std::shared_ptr<swfDecoder::ShapeInfo>>& hitShapes_)
    : name(std::move(name_)), frameRate(frameRate_)
{
    for (const auto& sprite : sprites_)
    {
        sprites[sprite->id] = sprite;
    }
    for (const auto& shape : shapes_)
    {
        shapes[shape->id] = shape;
    }
    for (const auto& shape : hitShapes_)
    {
        hitShapes[shape->id] = shape;
    }
}

std::shared_ptr<display::ShapeDrawInfo> SwfData::getShape(int32_t id) const
{
    return lookup(shapes, id);
}

std::shared_ptr<display::SpriteDrawInfo> SwfData::getSprite(int32_t id) const
{
    return lookup(sprites, id);
}

std::shared_ptr<swfDecoder::ShapeInfo> SwfData::getHitShape(int32_t id) const
{
    return lookup(hitShapes, id);
}

void SwfData::unload()
{
    for (const auto& [id, shape] : shapes)
    {
        shape->indexBuffer->delete_();
        shape->vertexBuffer->delete_();
    }
}

} // namespace extraSwf
