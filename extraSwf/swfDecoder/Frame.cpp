#include "extraSwf/swfDecoder/Frame.h"

#include "lang/Error.h"

#include <algorithm>

namespace extraSwf::swfDecoder
{

std::shared_ptr<Frame> Frame::clone() const
{
    auto next = std::make_shared<Frame>();
    next->shapeProxys.reserve(shapeProxys.size());
    for (const auto& instance : shapeProxys)
    {
        next->shapeProxys.push_back(instance->clone());
    }
    next->currentMovieClips = currentMovieClips;
    return next;
}

void Frame::addInstance(const std::shared_ptr<format::PlaceObject>& record, PlaceType type)
{
    auto at = std::find_if(shapeProxys.begin(), shapeProxys.end(),
                           [&](const auto& instance) { return instance->depth >= record->depth; });
    if (at == shapeProxys.end() || (*at)->depth > record->depth)
    {
        shapeProxys.insert(at, std::make_shared<PlaceDisplay>(record, type));
        return;
    }
    if (!record->characterId)
    {
        (*at)->update(*record);
        return;
    }
    const std::shared_ptr<PlaceDisplay> old = *at;
    if (!record->matrix)
    {
        record->matrix = old->matrix;
    }
    if (old->type != PlaceType::Shape)
    {
        removeSprite(old->id, old->depth);
    }
    *at = std::make_shared<PlaceDisplay>(record, type);
}

int32_t Frame::removeInstance(int32_t depth)
{
    for (auto it = shapeProxys.rbegin(); it != shapeProxys.rend(); ++it)
    {
        if ((*it)->depth == depth)
        {
            const int32_t id = (*it)->id;
            shapeProxys.erase(std::next(it).base());
            return id;
        }
    }
    throw lang::Error("cant remove instance");
}

void Frame::addSprite(const format::PlaceObject& record, PlaceType type)
{
    auto entry = std::make_shared<MovieClipProxy>(record.characterId.value_or(0), record.depth, record.name, type);
    movieclipAdded.push_back(entry);
    currentMovieClips.push_back(entry);
}

void Frame::removeSprite(int32_t id, int32_t depth)
{
    movieclipRemove.push_back(std::make_shared<MovieClipProxy>(id, depth, std::nullopt, std::nullopt));
    auto match = std::find_if(currentMovieClips.begin(), currentMovieClips.end(),
                              [&](const auto& entry) { return entry->depth == depth && entry->id == id; });
    if (match != currentMovieClips.end())
    {
        currentMovieClips.erase(match);
    }
}

void Frame::addLabel(const std::string& label)
{
    if (!labels)
    {
        labels.emplace();
    }
    labels->push_back(label);
}

} // namespace extraSwf::swfDecoder
