#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/format/Styles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace extraSwf::swfDecoder::format
{

struct EndShapeRecord
{
};

// Style-change record. Style indices are 1-based, 0 meaning no style; the move-to is absolute (from the
// shape's origin), in twips.
struct StyleChangeRecord
{
    struct MoveTo
    {
        int32_t x = 0;
        int32_t y = 0;
    };
    struct NewStyles
    {
        ImportVector<FillStyle> fillStyles;
        ImportVector<LineStyle> lineStyles;
    };

    std::optional<MoveTo> moveTo;
    std::optional<int32_t> fillStyle0;
    std::optional<int32_t> fillStyle1;
    std::optional<int32_t> lineStyle;
    std::optional<NewStyles> newStyles;
};

// A style-change record kept out of line, on the import's allocator: rare, and inline it would make every
// record its size. Immutable once made, so copies share it.
class StyleChange
{
public:
    StyleChange(StyleChangeRecord record) : mRecord(makeImported<StyleChangeRecord>(std::move(record))) {}

    const StyleChangeRecord& operator*() const { return *mRecord; }

private:
    std::shared_ptr<const StyleChangeRecord> mRecord;
};

struct StraightEdgeRecord
{
    int32_t deltaX = 0;
    int32_t deltaY = 0;
};

struct CurvedEdgeRecord
{
    int32_t controlDeltaX = 0;
    int32_t controlDeltaY = 0;
    int32_t anchorDeltaX = 0;
    int32_t anchorDeltaY = 0;
};

// Nearly every record is an edge: the edges set the size of a record.
using ShapeRecord = std::variant<EndShapeRecord, StyleChange, StraightEdgeRecord, CurvedEdgeRecord>;
static_assert(sizeof(ShapeRecord) <= 24);

// SWF SHAPEWITHSTYLE: the initial style arrays and the records, the end record included when the file has it.
struct ShapeWithStyle
{
    ImportVector<FillStyle> fillStyles;
    ImportVector<LineStyle> lineStyles;
    ImportVector<ShapeRecord> shapeRecords;
};

} // namespace extraSwf::swfDecoder::format
