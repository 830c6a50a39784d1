#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/MovieClipProxy.h"
#include "extraSwf/swfDecoder/PlaceDisplay.h"
#include "extraSwf/swfDecoder/PlaceType.h"
#include "extraSwf/swfDecoder/format/PlaceObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace extraSwf::swfDecoder
{

// One frame of a decoded timeline: a full snapshot of the display list (ascending depth, at most one
// instance a depth), the child clips and buttons placed, removed and present, and the frame's labels.
//
// Frames share the instances and child-clip entries that carry over unchanged, so each is read-only once made: a
// frame changes its lists, never what they point at. A frame copied from a loaded one can thus be edited without
// touching the movie, and a loaded frame, const, offers nothing writable at any level.
class Frame
{
public:
    // The start of the next frame: clones of the instances (an instance whose clone would equal it is
    // shared), the same child-clip entries (shared, not copied), no additions, removals or labels.
    std::shared_ptr<Frame> clone() const;
    // Inserts by depth, or updates the instance at the record's depth (into a new instance that takes its place). A
    // record with a character id at an occupied depth replaces the instance (taking its matrix when the record has
    // none, which changes the record); a replaced clip or button also leaves `currentMovieClips` and its removal is
    // recorded.
    void addInstance(const std::shared_ptr<format::PlaceObject>& record, PlaceType type = PlaceType::Shape);
    // Removes the instance at depth and returns its id; "cant remove instance" when there is none.
    int32_t removeInstance(int32_t depth);
    void addSprite(const format::PlaceObject& record, PlaceType type);
    // Records the removal and takes the clip's entry out of `currentMovieClips`, and out of
    // `movieclipAdded` when this frame placed it.
    void removeSprite(int32_t id, int32_t depth);
    void addLabel(const ImportString& label);
    // The instances and child-clip entries that a placement at or a removal from depth may move or search:
    // those above the depth, and the child-clip lists when an instance is there to be replaced or removed.
    // A modify moves and searches nothing where an instance stands, and inserts as a placement where none does.
    std::size_t editCost(int32_t depth, bool modify = false) const;

    using Instances = ImportVector<std::shared_ptr<const PlaceDisplay>>;
    using Clips = ImportVector<std::shared_ptr<const MovieClipProxy>>;

    Instances shapeProxys;
    std::optional<ImportVector<ImportString>> labels;
    Clips movieclipAdded;
    Clips movieclipRemove;
    Clips currentMovieClips;
};

} // namespace extraSwf::swfDecoder
