#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/Frame.h"
#include "extraSwf/swfDecoder/PlaceType.h"
#include "extraSwf/swfDecoder/format/PlaceObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace extraSwf::swfDecoder
{

// A decoded timeline (the main timeline, a movie clip or a button) built from place, modify, remove, label
// and show-frame events. There is no frame under construction until the first placement or label, so
// show-frames before it produce no frames; after the last show-frame the frame under construction is not
// part of `frames`.
class Sprite
{
public:
    // Ends the frame under construction; the next one starts as its copy (keep) or empty.
    void commitFrame(bool keep = true);
    void addMovieclip(const std::shared_ptr<format::PlaceObject>& record, PlaceType type);
    // Places a shape, or modifies the instance at the record's depth.
    void addShape(const std::shared_ptr<format::PlaceObject>& record);
    // Both raise "cant remove instance" when nothing was placed or labelled yet.
    int32_t removeAt(int32_t depth);
    void removeMovieclip(int32_t characterId, int32_t depth);
    void addLabel(const ImportString& label);

    ImportVector<std::shared_ptr<Frame>> frames;
    // The character id; -1 for the main timeline.
    int32_t id = 0;
    std::shared_ptr<Frame> currentFrame;
    std::optional<std::string> name;

private:
    Frame& frameUnderConstruction();
    Frame& existingFrame();
};

} // namespace extraSwf::swfDecoder
