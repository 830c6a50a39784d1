/*
 * Edits a decoded frame's display list and child-clip lists. shapeProxys stays sorted by depth so
 * firstAtOrAbove can binary-search it, and addInstance and removeInstance keep that order. An
 * instance is never changed in place: an update builds a new PlaceDisplay and swaps the pointer,
 * which lets clone share unchanged instances between frames.
 */
#include "extraSwf/swfDecoder/Frame.h"

#include "lang/Error.h"

#include <algorithm>
#include <utility>

namespace extraSwf::swfDecoder
{

namespace
{

// The first instance at or above depth; shapeProxys is in ascending depth.
template <class Instances> auto firstAtOrAbove(Instances& instances, int32_t depth)
{
    // With depths 1, 3, 5, depth 4 finds the instance at 5; a depth above every instance gives
    // end().
    return std::lower_bound(instances.begin(), instances.end(), depth,
                            [](const auto& instance, int32_t value) { return instance->depth < value; });
}

} // namespace

std::shared_ptr<Frame> Frame::clone() const
{
    auto next = makeImported<Frame>();
    next->shapeProxys.reserve(shapeProxys.size());
    for (const auto& instance : shapeProxys)
    {
        // Sharing what carries over unchanged keeps a frame that changes nothing to one pointer an instance.
        next->shapeProxys.push_back(instance->equalsItsClone() ? instance : instance->clone());
    }
    // Copies the vector of pointers; the entries themselves are shared with this frame.
    next->currentMovieClips = currentMovieClips;
    return next;
}

void Frame::addInstance(const std::shared_ptr<format::PlaceObject>& record, PlaceType type)
{
    auto at = firstAtOrAbove(shapeProxys, record->depth);
    // A free depth inserts at the found position: with depths 1 and 5, a record at 3 goes between
    // them.
    if (at == shapeProxys.end() || (*at)->depth > record->depth)
    {
        shapeProxys.insert(at, makeImported<PlaceDisplay>(record, type));
        return;
    }
    // No character id means a modify: the update goes to a copy, leaving the shared instance as it
    // was.
    if (!record->characterId)
    {
        auto updated = makeImported<PlaceDisplay>(**at);
        updated->update(*record);
        *at = std::move(updated);
        return;
    }
    const std::shared_ptr<const PlaceDisplay> old = *at;
    if (!record->matrix)
    {
        record->matrix = old->matrix;
    }
    if (old->type != PlaceType::Shape)
    {
        // A replaced clip or button leaves the clip lists before the new instance takes its depth.
        removeSprite(old->id, old->depth);
    }
    *at = makeImported<PlaceDisplay>(record, type);
}

int32_t Frame::removeInstance(int32_t depth)
{
    const auto at = firstAtOrAbove(shapeProxys, depth);
    if (at == shapeProxys.end() || (*at)->depth != depth)
    {
        throw lang::Error("cant remove instance");
    }
    const int32_t id = (*at)->id;
    shapeProxys.erase(at);
    return id;
}

void Frame::addSprite(const format::PlaceObject& record, PlaceType type)
{
    auto entry = makeImported<MovieClipProxy>(record.characterId.value_or(0), record.depth, record.name, type);
    movieclipAdded.push_back(entry);
    currentMovieClips.push_back(entry);
}

void Frame::removeSprite(int32_t id, int32_t depth)
{
    // The removal is recorded even when no matching current entry exists.
    movieclipRemove.push_back(makeImported<MovieClipProxy>(id, depth, std::nullopt, std::nullopt));
    auto match = std::find_if(currentMovieClips.begin(), currentMovieClips.end(),
                              [&](const auto& entry) { return entry->depth == depth && entry->id == id; });
    if (match == currentMovieClips.end())
    {
        return;
    }
    // A clip placed and removed (or replaced) within this frame is no addition of it either.
    std::erase(movieclipAdded, *match);
    // movieclipAdded is cleared first because erase invalidates match, which std::erase still
    // reads.
    currentMovieClips.erase(match);
}

std::size_t Frame::editCost(int32_t depth, bool modify) const
{
    const auto at = firstAtOrAbove(shapeProxys, depth);
    const bool occupied = at != shapeProxys.end() && (*at)->depth == depth;
    if (modify && occupied)
    {
        return 0;
    }
    // Counts the instances from the depth upward, plus both clip lists when the depth is occupied.
    // With depths 1, 3, 5, 7, placing at 4 costs 2; at 5, with 2 current and 1 added clip, it
    // costs 2 + 3 = 5.
    return static_cast<std::size_t>(shapeProxys.end() - at) +
           (occupied ? currentMovieClips.size() + movieclipAdded.size() : 0);
}

void Frame::addLabel(const ImportString& label)
{
    if (!labels)
    {
        // Created on the first label only, so a frame without labels keeps no list, and labelsOf
        // skips it.
        labels.emplace();
    }
    labels->push_back(label);
}

} // namespace extraSwf::swfDecoder
