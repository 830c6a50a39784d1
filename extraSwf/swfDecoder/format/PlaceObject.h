#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/format/Color.h"
#include "extraSwf/swfDecoder/format/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace extraSwf::swfDecoder::format
{

// The SWF blend modes in the order of the enumeration (the file stores index + 1; 0 and 1 both mean normal).
enum class BlendMode : int32_t
{
    BNormal,
    BLayer,
    BMultiply,
    BScreen,
    BLighten,
    BDarken,
    BDifference,
    BAdd,
    BSubtract,
    BInvert,
    BAlpha,
    BErase,
    BOverlay,
    BHardLight,
};

// A placement as PlaceObject2 and PlaceObject3 carry it; button records are turned into the same form.
// Without characterId the record modifies the instance already at its depth. Filters are kept as their
// kinds only (their parameters are checked and skipped); clip actions are checked and skipped.
struct PlaceObject
{
    int32_t depth = 0;
    bool move = false;
    std::optional<int32_t> characterId;
    std::optional<MatrixRecord> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<int32_t> ratio;
    std::optional<ImportString> name;
    std::optional<int32_t> clipDepth;
    std::optional<ImportString> className;
    ImportVector<int32_t> filters;
    std::optional<BlendMode> blendMode;
    std::optional<int32_t> bitmapCache;
    std::optional<int32_t> visible;
    std::optional<Rgba> backgroundColor;
    bool hasClipActions = false;
};

} // namespace extraSwf::swfDecoder::format
