/*
 * Parses SWF records from a ByteReader into the format structs: rectangles, matrices, colour
 * transforms, colours, gradients, fill and line styles, shape records, filter lists, placements
 * and button records, while clip actions are only skipped. Rects, matrices and colour transforms
 * align before and after, so the byte read that follows starts on a whole byte. shapeVersion picks
 * the layout: RGBA colours from 3, 16-bit style counts from 2, LINESTYLE2 from 4. Short data fails
 * inside the reader; unknown fill or filter kinds, oversized style counts and a reserved placement
 * flag fail through ByteReader::fail.
 */
#include "extraSwf/swfDecoder/format/RecordReader.h"

#include <string>

namespace extraSwf::swfDecoder::format
{

Rect RecordReader::readRect(ByteReader& in)
{
    // Bit records begin on a whole byte; one 5-bit width then serves all four coordinates, so a
    // width of 15 takes 5 + 60 = 65 bits and, after the closing align, 9 bytes.
    in.align();
    const int32_t bits = static_cast<int32_t>(in.ub(5));
    Rect rect;
    rect.left = in.sb(bits);
    rect.right = in.sb(bits);
    rect.top = in.sb(bits);
    rect.bottom = in.sb(bits);
    in.align();
    return rect;
}

MatrixRecord RecordReader::readMatrix(ByteReader& in)
{
    in.align();
    MatrixRecord matrix;
    // Scale and rotate each have a presence bit and their own width; an absent one stays empty,
    // which counts as scale 1 or rotate 0.
    if (in.ub(1) != 0)
    {
        const int32_t bits = static_cast<int32_t>(in.ub(5));
        MatrixRecord::Scale scale;
        scale.x = in.fb(bits);
        scale.y = in.fb(bits);
        matrix.scale = scale;
    }
    if (in.ub(1) != 0)
    {
        const int32_t bits = static_cast<int32_t>(in.ub(5));
        MatrixRecord::Rotate rotate;
        rotate.rs0 = in.fb(bits);
        rotate.rs1 = in.fb(bits);
        matrix.rotate = rotate;
    }
    // Translate has no presence bit; a width of 0 yields 0 for both coordinates through sb.
    const int32_t bits = static_cast<int32_t>(in.ub(5));
    matrix.translate.x = in.sb(bits);
    matrix.translate.y = in.sb(bits);
    in.align();
    return matrix;
}

ColorTransform RecordReader::readCxformBits(ByteReader& in, bool withAlpha)
{
    in.align();
    const bool hasAdd = in.ub(1) != 0;
    const bool hasMult = in.ub(1) != 0;
    const int32_t bits = static_cast<int32_t>(in.ub(4));
    // Without alpha the alpha term takes alphaDefault: 256 (1.0) for multiply, 0 for add.
    auto terms = [&](int32_t alphaDefault)
    {
        ColorTerms t;
        t.r = in.sb(bits);
        t.g = in.sb(bits);
        t.b = in.sb(bits);
        t.a = withAlpha ? in.sb(bits) : alphaDefault;
        return t;
    };
    ColorTransform transform;
    // The add flag is read first, but the multiply terms precede the add terms in the data.
    if (hasMult)
    {
        transform.mult = terms(256);
    }
    if (hasAdd)
    {
        transform.add = terms(0);
    }
    in.align();
    return transform;
}

ColorTransform RecordReader::readCxform(ByteReader& in)
{
    return readCxformBits(in, false);
}

ColorTransform RecordReader::readCxformWithAlpha(ByteReader& in)
{
    return readCxformBits(in, true);
}

Rgba RecordReader::readRgb(ByteReader& in)
{
    Rgba c;
    c.r = in.u8();
    c.g = in.u8();
    c.b = in.u8();
    c.a = 255;
    return c;
}

Rgba RecordReader::readRgba(ByteReader& in)
{
    Rgba c = readRgb(in);
    c.a = in.u8();
    return c;
}

BlendMode RecordReader::readBlendMode(ByteReader& in)
{
    const int32_t value = in.u8();
    // Values past the last mode are not defined by the format; they draw as normal.
    if (value <= 1 || value > static_cast<int32_t>(BlendMode::BHardLight) + 1)
    {
        return BlendMode::BNormal;
    }
    // The stored value is index + 1: 3 gives index 2, BMultiply.
    return static_cast<BlendMode>(value - 1);
}

Gradient RecordReader::readGradient(ByteReader& in, int32_t shapeVersion, bool focal)
{
    Gradient gradient;
    // Spread mode, interpolation mode and count share one byte of bit fields after the matrix's
    // align; 4 bits allow at most 15 records.
    gradient.spreadMode = static_cast<int32_t>(in.ub(2));
    gradient.interpolationMode = static_cast<int32_t>(in.ub(2));
    const int32_t count = static_cast<int32_t>(in.ub(4));
    for (int32_t i = 0; i < count; ++i)
    {
        GradientRecord record;
        record.ratio = in.u8();
        // Shapes before version 3 store RGB, so their stops get alpha 255.
        record.color = shapeVersion >= 3 ? readRgba(in) : readRgb(in);
        gradient.records.push_back(record);
    }
    if (focal)
    {
        gradient.focalPoint = in.fixed8();
    }
    return gradient;
}

FillStyle RecordReader::readFillStyle(ByteReader& in, int32_t shapeVersion)
{
    FillStyle style;
    const int32_t type = in.u8();
    switch (type)
    {
    // 0x00 is a solid colour; 0x10, 0x12 and 0x13 are gradients, only 0x13 carrying a focal point;
    // 0x40 to 0x43 are bitmap fills.
    case 0x00:
        style.color = shapeVersion >= 3 ? readRgba(in) : readRgb(in);
        break;
    case 0x10:
    case 0x12:
    case 0x13:
        style.gradientMatrix = readMatrix(in);
        style.gradient = readGradient(in, shapeVersion, type == 0x13);
        break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        style.bitmapId = in.u16();
        style.bitmapMatrix = readMatrix(in);
        break;
    default:
        in.fail("unknown fill style type " + std::to_string(type));
    }
    // Reached only for the listed types, as fail never returns.
    style.type = static_cast<FillStyleType>(type);
    return style;
}

int32_t RecordReader::readStyleCount(ByteReader& in, int32_t shapeVersion)
{
    int32_t count = in.u8();
    // 0xFF escapes to a 16-bit count only from version 2; in version 1 it means 255 styles.
    if (count == 0xFF && shapeVersion >= 2)
    {
        count = in.u16();
    }
    // Every style takes at least one byte: a count beyond the bytes left is malformed.
    if (static_cast<std::size_t>(count) > in.remaining())
    {
        in.fail("style count " + std::to_string(count) + " exceeds the " + std::to_string(in.remaining()) +
                " bytes left");
    }
    return count;
}

ImportVector<FillStyle> RecordReader::readFillStyles(ByteReader& in, int32_t shapeVersion)
{
    const int32_t count = readStyleCount(in, shapeVersion);
    ImportVector<FillStyle> styles;
    // The count is at most the bytes left, so this reservation stays within the data's size.
    styles.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        styles.push_back(readFillStyle(in, shapeVersion));
    }
    return styles;
}

LineStyle RecordReader::readLineStyle(ByteReader& in, int32_t shapeVersion)
{
    LineStyle style;
    style.width = in.u16();
    // Before version 4 a line style is its width and a colour, RGB or, in version 3, RGBA.
    if (shapeVersion < 4)
    {
        style.color = shapeVersion >= 3 ? readRgba(in) : readRgb(in);
        return style;
    }
    style.isLineStyle2 = true;
    style.startCapStyle = static_cast<int32_t>(in.ub(2));
    style.joinStyle = static_cast<int32_t>(in.ub(2));
    const bool hasFill = in.ub(1) != 0;
    style.noHScale = in.ub(1) != 0;
    style.noVScale = in.ub(1) != 0;
    style.pixelHinting = in.ub(1) != 0;
    // Five reserved bits; the 16 flag bits in all leave the reader byte-aligned for what follows.
    in.ub(5);
    style.noClose = in.ub(1) != 0;
    style.endCapStyle = static_cast<int32_t>(in.ub(2));
    if (style.joinStyle == 2)
    {
        // Only the miter join (2) stores a limit factor.
        style.miterLimitFactor = in.fixed8();
    }
    if (hasFill)
    {
        style.fillType = readFillStyle(in, shapeVersion);
    }
    else
    {
        // Without a fill, version 4 colours are always RGBA.
        style.color = readRgba(in);
    }
    return style;
}

ImportVector<LineStyle> RecordReader::readLineStyles(ByteReader& in, int32_t shapeVersion)
{
    const int32_t count = readStyleCount(in, shapeVersion);
    ImportVector<LineStyle> styles;
    styles.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        styles.push_back(readLineStyle(in, shapeVersion));
    }
    return styles;
}

void RecordReader::readShapeRecords(ByteReader& in, int32_t shapeVersion, ImportVector<ShapeRecord>& records)
{
    // Index widths for fill and line styles; a NewStyles change replaces them, and a width of 0
    // reads every index as 0.
    int32_t fillBits = static_cast<int32_t>(in.ub(4));
    int32_t lineBits = static_cast<int32_t>(in.ub(4));
    for (;;)
    {
        // A first bit of 0 means a style change or, with five zero flag bits, the end record, the
        // loop's only normal exit.
        if (in.ub(1) == 0)
        {
            const uint32_t flags = in.ub(5);
            if (flags == 0)
            {
                records.emplace_back(EndShapeRecord{});
                return;
            }
            StyleChangeRecord change;
            // Flag bits from the lowest: move-to, fill style 0, fill style 1, line style, new
            // styles.
            if ((flags & 0x01) != 0)
            {
                const int32_t bits = static_cast<int32_t>(in.ub(5));
                StyleChangeRecord::MoveTo move;
                move.x = in.sb(bits);
                move.y = in.sb(bits);
                change.moveTo = move;
            }
            if ((flags & 0x02) != 0)
            {
                change.fillStyle0 = static_cast<int32_t>(in.ub(fillBits));
            }
            if ((flags & 0x04) != 0)
            {
                change.fillStyle1 = static_cast<int32_t>(in.ub(fillBits));
            }
            if ((flags & 0x08) != 0)
            {
                change.lineStyle = static_cast<int32_t>(in.ub(lineBits));
            }
            if ((flags & 0x10) != 0)
            {
                StyleChangeRecord::NewStyles styles;
                // The style arrays start with u8, which aligns, so new styles begin on a whole
                // byte while the records around them stay bit-packed.
                styles.fillStyles = readFillStyles(in, shapeVersion);
                styles.lineStyles = readLineStyles(in, shapeVersion);
                change.newStyles = std::move(styles);
                fillBits = static_cast<int32_t>(in.ub(4));
                lineBits = static_cast<int32_t>(in.ub(4));
            }
            records.emplace_back(StyleChange(std::move(change)));
        }
        else if (in.ub(1) != 0)
        {
            // Edge widths are stored minus 2: a stored 3 gives 5-bit deltas.
            const int32_t bits = static_cast<int32_t>(in.ub(4)) + 2;
            StraightEdgeRecord edge;
            // General line flag: both deltas; else the vertical flag picks deltaY alone, and
            // otherwise deltaX alone is read.
            if (in.ub(1) != 0)
            {
                edge.deltaX = in.sb(bits);
                edge.deltaY = in.sb(bits);
            }
            else if (in.ub(1) != 0)
            {
                edge.deltaY = in.sb(bits);
            }
            else
            {
                edge.deltaX = in.sb(bits);
            }
            records.emplace_back(edge);
        }
        else
        {
            // A curve always has four deltas of one width, control before anchor.
            const int32_t bits = static_cast<int32_t>(in.ub(4)) + 2;
            CurvedEdgeRecord curve;
            curve.controlDeltaX = in.sb(bits);
            curve.controlDeltaY = in.sb(bits);
            curve.anchorDeltaX = in.sb(bits);
            curve.anchorDeltaY = in.sb(bits);
            records.emplace_back(curve);
        }
    }
}

ShapeWithStyle RecordReader::readShapeWithStyle(ByteReader& in, int32_t shapeVersion)
{
    ShapeWithStyle shape;
    // Styles come first; the records' initial index widths follow them in the data.
    shape.fillStyles = readFillStyles(in, shapeVersion);
    shape.lineStyles = readLineStyles(in, shapeVersion);
    readShapeRecords(in, shapeVersion, shape.shapeRecords);
    return shape;
}

ImportVector<int32_t> RecordReader::readFilterList(ByteReader& in)
{
    // A count byte, then per filter an id byte and its parameters, skipped by their fixed or
    // counted length.
    const int32_t count = in.u8();
    ImportVector<int32_t> filters;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t id = in.u8();
        switch (id)
        {
        case 0: // drop shadow
            in.skip(23);
            break;
        case 1: // blur
            in.skip(9);
            break;
        case 2: // glow
            in.skip(15);
            break;
        case 3: // bevel
            in.skip(27);
            break;
        case 4: // gradient glow
        case 7: // gradient bevel
            // Five bytes per colour stop plus 19 fixed bytes: 2 stops skip 29.
            in.skip(5 * static_cast<std::size_t>(in.u8()) + 19);
            break;
        case 5: // convolution
        {
            const std::size_t columns = in.u8();
            const std::size_t rows = in.u8();
            // 8 fixed bytes, 4 per matrix cell and 5 trailing bytes: a 3 by 3 matrix skips 49.
            in.skip(8 + 4 * columns * rows + 5);
            break;
        }
        case 6: // colour matrix
            in.skip(80);
            break;
        default:
            in.fail("unknown filter " + std::to_string(id));
        }
        filters.push_back(id);
    }
    return filters;
}

void RecordReader::skipClipActions(ByteReader& in, int32_t swfVersion)
{
    // Event flags are 4 bytes from SWF 6 on, 2 before.
    const std::size_t flagBytes = swfVersion >= 6 ? 4 : 2;
    // A reserved 16-bit field, then the union of all events, neither of them kept.
    in.u16();
    in.skip(flagBytes);
    for (;;)
    {
        const auto flags = in.bytes(flagBytes);
        // All-zero flags end the list; each other record is skipped by its 32-bit size.
        bool any = false;
        for (uint8_t b : flags)
        {
            any = any || b != 0;
        }
        if (!any)
        {
            return;
        }
        in.skip(in.u32());
    }
}

PlaceObject RecordReader::readPlaceObject(ByteReader& in, int32_t placeVersion, int32_t swfVersion)
{
    PlaceObject place;
    const uint8_t flags = in.u8();
    // PlaceObject3 adds a second flag byte; PlaceObject2 reads as if it were 0.
    const uint8_t flags3 = placeVersion >= 3 ? in.u8() : 0;
    if ((flags3 & 0x80) != 0)
    {
        in.fail("reserved flag set");
    }
    const bool hasCharacter = (flags & 0x02) != 0;
    place.move = (flags & 0x01) != 0;
    // Depth is always present; the fields after it appear in this fixed order, each only when its
    // flag is set.
    place.depth = in.u16();
    // Only PlaceFlagHasClassName brings a class name. PlaceFlagHasImage with a character brings none: Flash
    // writes none there and its players read none.
    if ((flags3 & 0x08) != 0)
    {
        place.className = in.string();
    }
    if (hasCharacter)
    {
        place.characterId = in.u16();
    }
    if ((flags & 0x04) != 0)
    {
        place.matrix = readMatrix(in);
    }
    if ((flags & 0x08) != 0)
    {
        // Placements always use the colour transform with alpha.
        place.colorTransform = readCxformWithAlpha(in);
    }
    if ((flags & 0x10) != 0)
    {
        place.ratio = in.u16();
    }
    if ((flags & 0x20) != 0)
    {
        place.name = in.string();
    }
    if ((flags & 0x40) != 0)
    {
        place.clipDepth = in.u16();
    }
    if ((flags3 & 0x01) != 0)
    {
        place.filters = readFilterList(in);
    }
    if ((flags3 & 0x02) != 0)
    {
        place.blendMode = readBlendMode(in);
    }
    if ((flags3 & 0x04) != 0)
    {
        place.bitmapCache = in.u8();
    }
    if ((flags3 & 0x20) != 0)
    {
        place.visible = in.u8();
    }
    if ((flags3 & 0x40) != 0)
    {
        place.backgroundColor = readRgba(in);
    }
    // Clip actions come last and are only skipped, their presence noted.
    if ((flags & 0x80) != 0)
    {
        place.hasClipActions = true;
        skipClipActions(in, swfVersion);
    }
    return place;
}

ImportVector<ButtonRecord> RecordReader::readButtonRecords(ByteReader& in)
{
    ImportVector<ButtonRecord> records;
    for (;;)
    {
        // A zero flag byte ends the list; an empty list is just that byte.
        const uint8_t flags = in.u8();
        if (flags == 0)
        {
            return records;
        }
        ButtonRecord record;
        // The low four bits pick the states; 0x10 and 0x20 flag the filters and blend mode below.
        record.buttonStateUp = (flags & 0x01) != 0;
        record.buttonStateOver = (flags & 0x02) != 0;
        record.buttonStateDown = (flags & 0x04) != 0;
        record.buttonStateHitTest = (flags & 0x08) != 0;
        record.characterId = in.u16();
        record.placeDepth = in.u16();
        record.placeMatrix = readMatrix(in);
        // These records always carry a colour transform with alpha, the DefineButton2 form.
        record.colorTransform = readCxformWithAlpha(in);
        if ((flags & 0x10) != 0)
        {
            record.filters = readFilterList(in);
        }
        if ((flags & 0x20) != 0)
        {
            record.blendMode = readBlendMode(in);
        }
        records.push_back(std::move(record));
    }
}

} // namespace extraSwf::swfDecoder::format
