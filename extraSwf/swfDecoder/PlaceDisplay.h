#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/PlaceType.h"
#include "extraSwf/swfDecoder/format/Color.h"
#include "extraSwf/swfDecoder/format/Geometry.h"
#include "extraSwf/swfDecoder/format/PlaceObject.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace extraSwf::swfDecoder
{

// One placed character in one frame. `tag` is the record that placed it, shared by the instance's copies in
// every frame and never changed: a modify changes the instance's own fields, names and records stay shared.
// Frames share an instance that carries over unchanged, read-only: a modify updates a copy, which takes the
// instance's place in the frame under construction.
class PlaceDisplay
{
public:
    // A record without a matrix places at the identity (translate 0, 0, no scale or rotate part).
    PlaceDisplay(std::shared_ptr<const format::PlaceObject> record, PlaceType type_);

    // The instance as the next frame starts it: a copy whose colour terms follow `colorRecord` alone.
    std::shared_ptr<PlaceDisplay> clone() const;
    // Whether clone() would give an instance equal to this one, so that the next frame may share it.
    bool equalsItsClone() const;
    // Applies a modifying record (no character id); id, depth, name and type never change.
    void update(const format::PlaceObject& record);
    // The instance name of the placing record.
    const std::optional<ImportString>& nameInstace() const { return tag->name; }
    // A clip or a button, which a child clip of the clip playing the frame draws.
    bool placesClip() const { return type == PlaceType::Sprite || type == PlaceType::Button; }

    int32_t id = 0;
    int32_t depth = 0;
    format::MatrixRecord matrix;
    PlaceType type = PlaceType::Shape;
    // When set, colorAdd and colorMultiply are both present; otherwise both are absent.
    bool hasColorTransform = false;
    std::optional<format::ColorTerms> colorAdd;
    std::optional<format::ColorTerms> colorMultiply;
    format::BlendMode blendMode = format::BlendMode::BNormal;
    std::shared_ptr<const format::PlaceObject> tag;
    // The colour transform of the last record that set one (the placing record's at first), or none once a
    // modify has cleared an identity transform.
    std::optional<format::ColorTransform> colorRecord;
};

} // namespace extraSwf::swfDecoder
