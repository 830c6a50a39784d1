#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/format/Color.h"
#include "extraSwf/swfDecoder/format/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace extraSwf::swfDecoder::format
{

struct GradientRecord
{
    int32_t ratio = 0;
    Rgba color;
};

struct Gradient
{
    int32_t spreadMode = 0;
    int32_t interpolationMode = 0;
    ImportVector<GradientRecord> records;
    // Focal gradients only, signed 8.8.
    double focalPoint = 0.0;
};

enum class FillStyleType : uint8_t
{
    Solid = 0x00,
    LinearGradient = 0x10,
    RadialGradient = 0x12,
    FocalRadialGradient = 0x13,
    RepeatingBitmap = 0x40,
    ClippedBitmap = 0x41,
    NonSmoothedRepeatingBitmap = 0x42,
    NonSmoothedClippedBitmap = 0x43,
};

// SWF FILLSTYLE: the members of its kind are set, the others keep their defaults.
struct FillStyle
{
    FillStyleType type = FillStyleType::Solid;
    Rgba color;
    MatrixRecord gradientMatrix;
    Gradient gradient;
    int32_t bitmapId = 0;
    MatrixRecord bitmapMatrix;
};

// SWF LINESTYLE, or LINESTYLE2 (DefineShape4) when isLineStyle2 is set. Width in twips.
struct LineStyle
{
    int32_t width = 0;
    Rgba color;
    bool isLineStyle2 = false;
    int32_t startCapStyle = 0;
    int32_t joinStyle = 0;
    int32_t endCapStyle = 0;
    bool noHScale = false;
    bool noVScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    double miterLimitFactor = 0.0;
    // LINESTYLE2 with a fill in place of the colour.
    std::optional<FillStyle> fillType;
};

} // namespace extraSwf::swfDecoder::format
