#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/format/ButtonRecord.h"
#include "extraSwf/swfDecoder/format/ByteReader.h"
#include "extraSwf/swfDecoder/format/Color.h"
#include "extraSwf/swfDecoder/format/Geometry.h"
#include "extraSwf/swfDecoder/format/PlaceObject.h"
#include "extraSwf/swfDecoder/format/ShapeRecords.h"
#include "extraSwf/swfDecoder/format/Styles.h"

#include <cstdint>
#include <vector>

namespace extraSwf::swfDecoder::format
{

// Readers of the SWF records below the tag level. shapeVersion is 1 to 4 for DefineShape to DefineShape4
// (RGB colours up to 2, RGBA from 3, LINESTYLE2 in 4); swfVersion is the movie's version.
class RecordReader
{
public:
    static Rect readRect(ByteReader& in);
    static MatrixRecord readMatrix(ByteReader& in);
    static ColorTransform readCxform(ByteReader& in);
    static ColorTransform readCxformWithAlpha(ByteReader& in);
    static Rgba readRgb(ByteReader& in);
    static Rgba readRgba(ByteReader& in);
    static BlendMode readBlendMode(ByteReader& in);

    static FillStyle readFillStyle(ByteReader& in, int32_t shapeVersion);
    static ImportVector<FillStyle> readFillStyles(ByteReader& in, int32_t shapeVersion);
    static LineStyle readLineStyle(ByteReader& in, int32_t shapeVersion);
    static ImportVector<LineStyle> readLineStyles(ByteReader& in, int32_t shapeVersion);
    static ShapeWithStyle readShapeWithStyle(ByteReader& in, int32_t shapeVersion);

    // Filter kinds of a FILTERLIST; each filter's parameters are checked and skipped.
    static ImportVector<int32_t> readFilterList(ByteReader& in);
    // CLIPACTIONS: checked for their bounds and skipped.
    static void skipClipActions(ByteReader& in, int32_t swfVersion);
    // PlaceObject2 (version 2) or PlaceObject3 (version 3).
    static PlaceObject readPlaceObject(ByteReader& in, int32_t placeVersion, int32_t swfVersion);
    // The BUTTONRECORDs of DefineButton2, up to and including the end flag.
    static ImportVector<ButtonRecord> readButtonRecords(ByteReader& in);

private:
    static ColorTransform readCxformBits(ByteReader& in, bool withAlpha);
    static Gradient readGradient(ByteReader& in, int32_t shapeVersion, bool focal);
    static int32_t readStyleCount(ByteReader& in, int32_t shapeVersion);
    static void readShapeRecords(ByteReader& in, int32_t shapeVersion, ImportVector<ShapeRecord>& records);
};

} // namespace extraSwf::swfDecoder::format
