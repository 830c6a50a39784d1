#pragma once

#include "extraSwf/swfDecoder/PlaceType.h"
#include "extraSwf/swfDecoder/format/Color.h"
#include "extraSwf/swfDecoder/format/Geometry.h"
#include "extraSwf/swfDecoder/format/PlaceObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace extraSwf::swfDecoder
{

// One placed character in one frame. `tag` is the record the instance was built from, kept up to date by
// `update`; records are never changed once shared, `update` replaces `tag` by an updated copy, so the
// instances of committed frames keep theirs. Frames share an instance that carries over unchanged; the
// frame under construction copies a shared instance before it updates it.
class PlaceDisplay
{
public:
    // A record without a matrix places at the identity (translate 0, 0, no scale or rotate part).
    PlaceDisplay(std::shared_ptr<const format::PlaceObject> record, PlaceType type_);

    // A new instance derived from `tag`, with a copy of this instance's matrix.
    std::shared_ptr<PlaceDisplay> clone() const;
    // Whether clone() would give an instance equal to this one, so that the next frame may share it.
    bool equalsItsClone() const;
    // Applies a modifying record (no character id); id, depth, name and type never change.
    void update(const format::PlaceObject& record);

    int32_t id = 0;
    int32_t depth = 0;
    format::MatrixRecord matrix;
    std::optional<std::string> nameInstace;
    PlaceType type = PlaceType::Shape;
    // When set, colorAdd and colorMultiply are both present; otherwise both are absent.
    bool hasColorTransform = false;
    std::optional<format::ColorTerms> colorAdd;
    std::optional<format::ColorTerms> colorMultiply;
    format::BlendMode blendMode = format::BlendMode::BNormal;
    std::shared_ptr<const format::PlaceObject> tag;
};

} // namespace extraSwf::swfDecoder
