/*
 * One button record as RecordReader::readButtonRecords fills it: the state flags come from the low
 * bits of its flag byte, then the character, depth, matrix and colour transform, and filters and
 * blend mode only when flagged.
 */
#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/format/Color.h"
#include "extraSwf/swfDecoder/format/Geometry.h"
#include "extraSwf/swfDecoder/format/PlaceObject.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace extraSwf::swfDecoder::format
{

// BUTTONRECORD of DefineButton2: the states that show the character, where and how.
struct ButtonRecord
{
    bool buttonStateHitTest = false;
    bool buttonStateDown = false;
    bool buttonStateOver = false;
    bool buttonStateUp = false;
    int32_t characterId = 0;
    int32_t placeDepth = 0;
    MatrixRecord placeMatrix;
    ColorTransform colorTransform;
    ImportVector<int32_t> filters;
    std::optional<BlendMode> blendMode;
};

} // namespace extraSwf::swfDecoder::format
