/*
 * Builds a sprite's frames from display-list edits. Placements and labels create the frame under
 * construction when there is none, removals require one to exist, and a commit appends it and
 * starts the next.
 */
#include "extraSwf/swfDecoder/Sprite.h"

#include "lang/Error.h"

namespace extraSwf::swfDecoder
{

void Sprite::commitFrame(bool keep)
{
    if (!currentFrame)
    {
        return;
    }
    frames.push_back(currentFrame);
    // The committed frame stays as it is: later edits go to the clone or to the fresh frame, never
    // to the pointer now held in frames.
    currentFrame = keep ? currentFrame->clone() : makeImported<Frame>();
}

Frame& Sprite::frameUnderConstruction()
{
    if (!currentFrame)
    {
        currentFrame = makeImported<Frame>();
    }
    return *currentFrame;
}

Frame& Sprite::existingFrame()
{
    if (!currentFrame)
    {
        throw lang::Error("cant remove instance");
    }
    return *currentFrame;
}

void Sprite::addMovieclip(const std::shared_ptr<format::PlaceObject>& record, PlaceType type)
{
    Frame& frame = frameUnderConstruction();
    frame.addSprite(*record, type);
    frame.addInstance(record, type);
}

void Sprite::addShape(const std::shared_ptr<format::PlaceObject>& record)
{
    frameUnderConstruction().addInstance(record, PlaceType::Shape);
}

int32_t Sprite::removeAt(int32_t depth)
{
    return existingFrame().removeInstance(depth);
}

void Sprite::removeMovieclip(int32_t characterId, int32_t depth)
{
    existingFrame().removeSprite(characterId, depth);
}

void Sprite::addLabel(const ImportString& label)
{
    frameUnderConstruction().addLabel(label);
}

} // namespace extraSwf::swfDecoder
