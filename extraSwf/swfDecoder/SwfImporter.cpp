#include "extraSwf/swfDecoder/SwfImporter.h"

#include "extraSwf/swfDecoder/ShapeReader.h"
#include "extraSwf/swfDecoder/format/SwfReader.h"
#include "lang/Error.h"

#include <algorithm>

namespace extraSwf::swfDecoder
{

using namespace format;

void SwfImporter::decode(std::span<const uint8_t> bytes, double epsilon_, double scale_, const FinishCallback& onFinish,
                         const ShapeCallback& onShape)
{
    if (!onFinish)
    {
        throw lang::Error("SWF import needs a completion callback");
    }
    epsilon = epsilon_;
    scale = scale_;
    SwfReader reader(bytes);
    FPS = reader.header().frameRate;
    const std::vector<Tag> tags = reader.readTags();
    auto main = std::make_shared<Sprite>();
    main->id = -1;
    sprites.push_back(main);
    for (const Tag& tag : tags)
    {
        processButtonAndSpriteDefinitions(tag);
    }
    for (const Tag& tag : tags)
    {
        processTag(tag, *main, onShape);
    }
    finishReadingTags = true;
    onFinish(*this);
}

void SwfImporter::processButtonAndSpriteDefinitions(const Tag& tag)
{
    if (const auto* button = std::get_if<DefineButton2Tag>(&tag.body))
    {
        for (const ButtonRecord& record : button->characters)
        {
            if (record.buttonStateHitTest)
            {
                shapesNeeded.push_back(record.characterId);
            }
        }
        buttonIds.push_back(button->buttonId);
    }
    else if (const auto* definition = std::get_if<DefineSpriteTag>(&tag.body))
    {
        auto sprite = std::make_shared<Sprite>();
        sprite->id = definition->spriteId;
        for (const Tag& control : definition->controlTags)
        {
            processButtonAndSpriteDefinitions(control);
        }
        sprites.push_back(sprite);
    }
}

void SwfImporter::defineShape(const DefineShapeTag& tag, const ShapeCallback& onShape)
{
    std::shared_ptr<ShapeInfo> info = ShapeReader::readShapeTags(tag.shapes, tag.shapeId, epsilon, scale);
    info->bounds = tag.shapeBounds;
    if (onShape)
    {
        onShape(info);
    }
    else
    {
        shapes.push_back(info);
    }
    auto needed = std::find(shapesNeeded.begin(), shapesNeeded.end(), tag.shapeId);
    if (needed != shapesNeeded.end())
    {
        shapesNeeded.erase(needed);
        shapesHit.push_back(info);
    }
}

void SwfImporter::processTag(const Tag& tag, Sprite& target, const ShapeCallback& onShape)
{
    std::visit(
        [&](const auto& body)
        {
            using Body = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<Body, ShowFrameTag>)
            {
                target.commitFrame(true);
            }
            else if constexpr (std::is_same_v<Body, DefineShapeTag>)
            {
                defineShape(body, onShape);
            }
            else if constexpr (std::is_same_v<Body, DefineButton2Tag>)
            {
                sprites.push_back(buttonToSprite(body.buttonId, body.characters));
            }
            else if constexpr (std::is_same_v<Body, DefineSpriteTag>)
            {
                const std::shared_ptr<Sprite> sprite = getSprite(body.spriteId);
                for (const Tag& control : body.controlTags)
                {
                    processTag(control, *sprite, onShape);
                }
            }
            else if constexpr (std::is_same_v<Body, PlaceObjectTag>)
            {
                placeObject(target, body.record);
            }
            else if constexpr (std::is_same_v<Body, RemoveObject2Tag>)
            {
                const int32_t id = target.removeAt(body.depth);
                if (isMovieclip(id) || isButton(id))
                {
                    target.removeMovieclip(id, body.depth);
                }
            }
            else if constexpr (std::is_same_v<Body, FrameLabelTag>)
            {
                target.addLabel(body.name);
            }
        },
        tag.body);
}

void SwfImporter::placeObject(Sprite& target, const PlaceObject& record)
{
    // Each placement gets its own copy: the timeline may complete it (a replacement takes the old matrix).
    auto place = std::make_shared<PlaceObject>(record);
    const int32_t id = record.characterId.value_or(0);
    if (isButton(id))
    {
        target.addMovieclip(place, PlaceType::Button);
    }
    else if (isMovieclip(id))
    {
        target.addMovieclip(place, PlaceType::Sprite);
    }
    else
    {
        target.addShape(place);
    }
}

bool SwfImporter::isMovieclip(int32_t id) const
{
    return std::any_of(sprites.begin(), sprites.end(), [&](const auto& sprite) { return sprite->id == id; });
}

bool SwfImporter::isButton(int32_t id) const
{
    return std::find(buttonIds.begin(), buttonIds.end(), id) != buttonIds.end();
}

std::shared_ptr<Sprite> SwfImporter::getSprite(int32_t id) const
{
    auto found = std::find_if(sprites.begin(), sprites.end(), [&](const auto& sprite) { return sprite->id == id; });
    if (found == sprites.end())
    {
        throw lang::Error("swf reading error");
    }
    return *found;
}

void SwfImporter::placeButtonRecord(Sprite& sprite, const ButtonRecord& record)
{
    auto place = buttonRecordToPlaceObject(record);
    if (isButton(record.characterId))
    {
        sprite.addMovieclip(place, PlaceType::Button);
    }
    else if (isMovieclip(record.characterId))
    {
        sprite.addMovieclip(place, PlaceType::Sprite);
    }
    else
    {
        sprite.addShape(place);
    }
}

std::shared_ptr<Sprite> SwfImporter::buttonToSprite(int32_t id, const std::vector<ButtonRecord>& records)
{
    auto sprite = std::make_shared<Sprite>();
    sprite->id = id;
    const bool ButtonRecord::*states[] = {&ButtonRecord::buttonStateUp, &ButtonRecord::buttonStateOver,
                                          &ButtonRecord::buttonStateDown, &ButtonRecord::buttonStateHitTest};
    for (const auto state : states)
    {
        for (const ButtonRecord& record : records)
        {
            if (record.*state)
            {
                placeButtonRecord(*sprite, record);
            }
        }
        sprite->commitFrame(false);
    }
    return sprite;
}

std::shared_ptr<PlaceObject> SwfImporter::buttonRecordToPlaceObject(const ButtonRecord& record)
{
    auto place = std::make_shared<PlaceObject>();
    place->characterId = record.characterId;
    place->depth = record.placeDepth;
    place->matrix = record.placeMatrix;
    place->colorTransform = record.colorTransform;
    place->blendMode = record.blendMode;
    place->filters = record.filters;
    return place;
}

} // namespace extraSwf::swfDecoder
