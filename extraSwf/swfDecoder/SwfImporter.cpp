/*
 * Decodes SWF bytes into a movie of sprites and converted shapes, charging the work to a budget
 * sized by the input. The tags are walked twice. The first pass registers every sprite definition,
 * nested ones included, and every button id, and lists the hit-test characters of buttons, so
 * placements can tell clips and buttons from shapes whatever the tag order. The second pass
 * replays frames, placements, removals and labels onto the main timeline (id -1) or a sprite,
 * converts shapes in a shared workspace, and turns each button into a four-frame sprite.
 */
#include "extraSwf/swfDecoder/SwfImporter.h"

#include "extraSwf/swfDecoder/ClipExpansion.h"
#include "extraSwf/swfDecoder/ShapeReader.h"
#include "extraSwf/swfDecoder/format/SwfReader.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <algorithm>
#include <new>

namespace extraSwf::swfDecoder
{

using namespace format;

namespace
{

// What a converted shape holds: ShapeReader builds its lists with the standard allocator.
int64_t meshBytes(const ShapeInfo& shape)
{
    // Capacities, not sizes, are counted, since capacity is what the lists hold. E.g. two vertex
    // pieces of capacity 6 add 2*sizeof(std::vector<double>) for the outer slots, plus 2*6*8 = 96
    // bytes with 8-byte doubles.
    std::size_t bytes = sizeof(ShapeInfo) + shape.colors.capacity() * sizeof(ColorType) +
                        (shape.vertexs.capacity() + shape.indexes.capacity()) * sizeof(std::vector<double>);
    for (const auto& piece : shape.vertexs)
    {
        bytes += piece.capacity() * sizeof(double);
    }
    for (const auto& piece : shape.indexes)
    {
        bytes += piece.capacity() * sizeof(int32_t);
    }
    return static_cast<int64_t>(bytes);
}

} // namespace

void SwfImporter::decode(std::span<const uint8_t> bytes, double epsilon_, double scale_, const FinishCallback& onFinish,
                         const ShapeCallback& onShape)
{
    if (!onFinish)
    {
        throw lang::Error("SWF import needs a completion callback");
    }
    epsilon = epsilon_;
    scale = scale_;
    mBudget = ImportBudget(bytes.size());
    // Lives until decode returns or throws, so it covers the tag walk and onFinish.
    const ImportBudget::Charging charging(mBudget);
    try
    {
        importTags(bytes, onShape);
        // Set before onFinish so the callback sees the tags as fully read.
        finishReadingTags = true;
        onFinish(*this);
    }
    catch (const lang::Error&)
    {
        // A lang::Error is rethrown as it is rather than reaching the wrapping handlers below.
        throw;
    }
    catch (const std::bad_alloc&)
    {
        throw lang::Error(lang::cat("SWF import stopped: out of memory, after ",
                                    mBudget.spent(ImportBudget::Cost::Memory), " bytes counted"));
    }
    catch (const std::exception& error)
    {
        throw lang::Error(lang::cat("SWF import failed: ", error.what()));
    }
}

void SwfImporter::importTags(std::span<const uint8_t> bytes, const ShapeCallback& onShape)
{
    SwfReader reader(bytes);
    FPS = reader.header().frameRate;
    const ImportVector<Tag> tags = reader.readTags(&mBudget);
    // The main timeline is registered before any definition.
    auto main = makeImported<Sprite>();
    main->id = -1;
    addSprite(main);
    for (const Tag& tag : tags)
    {
        processButtonAndSpriteDefinitions(tag);
    }
    // The workspace exists only for the second pass, where shapes are converted.
    mShapeWorkspace = std::make_unique<ShapeWorkspace>();
    for (const Tag& tag : tags)
    {
        processTag(tag, *main, onShape);
    }
    mShapeWorkspace.reset();
    // Refuses, before the movie is handed on, a movie some clip of which playback could not make.
    ClipExpansion{*this};
}

void SwfImporter::processButtonAndSpriteDefinitions(const Tag& tag)
{
    if (const auto* button = std::get_if<DefineButton2Tag>(&tag.body))
    {
        for (const ButtonRecord& record : button->characters)
        {
            if (record.buttonStateHitTest)
            {
                // There is one entry per record, and defineShape removes one entry each time that
                // id is defined.
                shapesNeeded.push_back(record.characterId);
            }
        }
        buttonIds.push_back(button->buttonId);
        mButtonIds.insert(button->buttonId);
    }
    else if (const auto* definition = std::get_if<DefineSpriteTag>(&tag.body))
    {
        auto sprite = makeImported<Sprite>();
        sprite->id = definition->spriteId;
        for (const Tag& control : definition->controlTags)
        {
            // The recursion also registers sprites and buttons defined inside a sprite; the outer
            // sprite is added after them.
            processButtonAndSpriteDefinitions(control);
        }
        addSprite(sprite);
    }
}

void SwfImporter::defineShape(const DefineShapeTag& tag, const ShapeCallback& onShape)
{
    std::shared_ptr<ShapeInfo> info =
        ShapeReader::readShapeTags(tag.shapes, tag.shapeId, epsilon, scale, &mBudget, mShapeWorkspace.get());
    info->bounds = tag.shapeBounds;
    // The mesh is charged after conversion, by what its lists have allocated.
    mBudget.spend(ImportBudget::Cost::Memory, meshBytes(*info));
    // When there is a callback, the shape goes to it and is not kept in shapes.
    if (onShape)
    {
        onShape(info);
    }
    else
    {
        shapes.push_back(info);
    }
    if (shapesNeeded.empty())
    {
        return;
    }
    // The search below is linear, so the list's length is charged as display-list work; e.g. 5
    // pending hit shapes cost 5 for each defined shape.
    mBudget.spend(ImportBudget::Cost::DisplayListWork, static_cast<int64_t>(shapesNeeded.size()));
    auto needed = std::find(shapesNeeded.begin(), shapesNeeded.end(), tag.shapeId);
    if (needed != shapesNeeded.end())
    {
        shapesNeeded.erase(needed);
        shapesHit.push_back(info);
    }
}

void SwfImporter::processTag(const Tag& tag, Sprite& target, const ShapeCallback& onShape)
{
    // Tag kinds not named here are ignored.
    std::visit(
        [&](const auto& body)
        {
            using Body = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<Body, ShowFrameTag>)
            {
                // keep is true, so the next frame begins as a copy of the one just shown.
                commitFrame(target, true);
            }
            else if constexpr (std::is_same_v<Body, DefineShapeTag>)
            {
                defineShape(body, onShape);
            }
            else if constexpr (std::is_same_v<Body, DefineButton2Tag>)
            {
                // Buttons are built in this pass. Their id joins mSpritesById only now, while
                // mButtonIds already has it from the first pass.
                addSprite(buttonToSprite(body.buttonId, body.characters));
            }
            else if constexpr (std::is_same_v<Body, DefineSpriteTag>)
            {
                // Control tags go onto the sprite registered in the first pass; getSprite throws
                // when the id is unknown.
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
                spendDisplayListWork(target, body.depth);
                // removeAt returns the character id that was at the depth, which decides whether
                // removeMovieclip is also needed.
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

void SwfImporter::commitFrame(Sprite& sprite, bool keep)
{
    const std::size_t committed = sprite.frames.size();
    sprite.commitFrame(keep);
    // Only a frame actually committed is charged, because sprite.commitFrame does nothing while no
    // frame is under construction; e.g. a committed frame with 3 shape proxies costs 3 placed
    // instances.
    if (sprite.frames.size() > committed)
    {
        mBudget.spend(ImportBudget::Cost::PlacedInstances,
                      static_cast<int64_t>(sprite.frames.back()->shapeProxys.size()));
    }
}

void SwfImporter::spendDisplayListWork(const Sprite& sprite, int32_t depth, bool modify)
{
    if (sprite.currentFrame)
    {
        mBudget.spend(ImportBudget::Cost::DisplayListWork,
                      static_cast<int64_t>(sprite.currentFrame->editCost(depth, modify)));
    }
}

void SwfImporter::placeObject(Sprite& target, const PlaceObject& record)
{
    // Each placement gets its own copy: the timeline may complete it (a replacement takes the old matrix).
    auto place = makeImported<PlaceObject>(record);
    // A record without a character modifies the instance at its depth, whatever that instance is.
    if (!record.characterId)
    {
        spendDisplayListWork(target, record.depth, true);
        target.addShape(place);
        return;
    }
    spendDisplayListWork(target, record.depth);
    // Buttons are tested before clips because a button's id is also in mSpritesById once its
    // definition tag has been processed.
    if (isButton(*record.characterId))
    {
        target.addMovieclip(place, PlaceType::Button);
    }
    else if (isMovieclip(*record.characterId))
    {
        target.addMovieclip(place, PlaceType::Sprite);
    }
    else
    {
        target.addShape(place);
    }
}

void SwfImporter::addSprite(const std::shared_ptr<Sprite>& sprite)
{
    sprites.push_back(sprite);
    // emplace keeps the first sprite for an id; a later one with the same id is present only in
    // sprites.
    mSpritesById.emplace(sprite->id, sprite);
}

bool SwfImporter::isMovieclip(int32_t id) const
{
    return mSpritesById.contains(id);
}

bool SwfImporter::isButton(int32_t id) const
{
    return mButtonIds.contains(id);
}

std::shared_ptr<Sprite> SwfImporter::getSprite(int32_t id) const
{
    const auto found = mSpritesById.find(id);
    if (found == mSpritesById.end())
    {
        throw lang::Error("swf reading error");
    }
    return found->second;
}

void SwfImporter::placeButtonRecord(Sprite& sprite, const ButtonRecord& record)
{
    auto place = buttonRecordToPlaceObject(record);
    spendDisplayListWork(sprite, record.placeDepth);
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

std::shared_ptr<Sprite> SwfImporter::buttonToSprite(int32_t id, const ImportVector<ButtonRecord>& records)
{
    auto sprite = makeImported<Sprite>();
    sprite->id = id;
    // The four states give the sprite's frames in this order: up, over, down, hit.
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
        // keep is false, so each state starts from an empty frame. A state with no records commits
        // nothing until an earlier state has placed something; e.g. records only in the hit state
        // give a one-frame sprite.
        commitFrame(*sprite, false);
    }
    return sprite;
}

std::shared_ptr<PlaceObject> SwfImporter::buttonRecordToPlaceObject(const ButtonRecord& record)
{
    // Only these fields come from the record; the rest keep their PlaceObject defaults.
    auto place = makeImported<PlaceObject>();
    place->characterId = record.characterId;
    place->depth = record.placeDepth;
    place->matrix = record.placeMatrix;
    place->colorTransform = record.colorTransform;
    place->blendMode = record.blendMode;
    place->filters = record.filters;
    return place;
}

} // namespace extraSwf::swfDecoder
