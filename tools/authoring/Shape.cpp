/*
 * Turns pixel paths into the body of an SWF DefineShape tag. The style methods append fill and
 * line styles and return 1-based indices. draw then rounds each contour to twips and stores a
 * style-change record with a move, followed by relative line and curve edges. Bounds grow as it
 * goes unless setBounds fixed them. tagBody writes the bounds, the style arrays and the stored
 * records with BitWriter, so all styles and paths must be added before it is called.
 */
#include "authoring/Shape.h"

#include "authoring/BitWriter.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <algorithm>
#include <cmath>

namespace authoring
{

namespace
{

// Converts pixels to twips at 20 per pixel, rounded: 12.345 px gives 246.9, so 247. The negated
// test also rejects NaN, and the 1e7 twip limit is 500,000 px.
int32_t toTwips(double px)
{
    double t = std::round(px * 20.0);
    if (!(std::fabs(t) <= 1.0e7))
    {
        throw lang::Error(lang::cat("shape: coordinate ", px, " px is out of range"));
    }
    return static_cast<int32_t>(t);
}

// The widest signed field any of the values needs.
int32_t maxBits(std::initializer_list<int32_t> values)
{
    int32_t bits = 0;
    for (int32_t v : values)
    {
        bits = std::max(bits, BitWriter::sbits(v));
    }
    return bits;
}

} // namespace

// A RECT is a 5-bit field width, then four signed values at that width, then byte alignment.
void Rect::write(BitWriter& out) const
{
    int32_t bits = maxBits({xMin, xMax, yMin, yMax});
    out.ub(static_cast<uint32_t>(bits), 5);
    out.sb(xMin, bits);
    out.sb(xMax, bits);
    out.sb(yMin, bits);
    out.sb(yMax, bits);
    out.align();
}

Shape::Shape(int32_t version) : mVersion(version)
{
    if (version < 1 || version > 4)
    {
        throw lang::Error(lang::cat("shape: DefineShape version ", version, " does not exist"));
    }
}

int32_t Shape::addSolid(Rgba color)
{
    // Only versions 3 and 4 write an alpha byte, so translucent colours are refused for 1 and 2.
    if (mVersion < 3 && color.a != 255)
    {
        throw lang::Error("shape: DefineShape and DefineShape2 colours are opaque");
    }
    mFills.push_back({false, color, color, {}});
    // The index is the count after the push, so the first style is 1 and 0 stays free to mean
    // none.
    return static_cast<int32_t>(mFills.size());
}

int32_t Shape::addLinear(Rgba color0, Point p0, Rgba color1, Point p1)
{
    // Works in twips. Below 40 twips (2 px), the gradient matrix scale would get too small.
    double dx = (p1.x - p0.x) * 20.0;
    double dy = (p1.y - p0.y) * 20.0;
    double length = std::hypot(dx, dy);
    if (length < 40.0)
    {
        throw lang::Error("shape: a linear gradient must span at least 2 px");
    }
    // The gradient square runs from -16384 to 16384 twips along x; map it onto p0..p1.
    double k = length / 32768.0;
    Matrix m;
    m.hasScale = true;
    m.sx = k * dx / length;
    m.sy = k * dx / length;
    m.hasRotate = true;
    m.rs0 = k * dy / length;
    m.rs1 = -k * dy / length;
    m.tx = toTwips((p0.x + p1.x) / 2);
    m.ty = toTwips((p0.y + p1.y) / 2);
    mFills.push_back({true, color0, color1, m});
    return static_cast<int32_t>(mFills.size());
}

int32_t Shape::addLine(double widthPx, Rgba color)
{
    int32_t w = toTwips(widthPx);
    // The width must round to at least one twip and fit the 16-bit width field.
    if (w <= 0 || w > 0xFFFF)
    {
        throw lang::Error(lang::cat("shape: line width ", widthPx, " px is out of range"));
    }
    mLines.push_back({static_cast<uint16_t>(w), color});
    return static_cast<int32_t>(mLines.size());
}

void Shape::include(int32_t x, int32_t y, int32_t pad)
{
    // Bounds set by setBounds are never widened by drawing.
    if (mFixedBounds)
    {
        return;
    }
    if (!mHasBounds)
    {
        // The first point starts the box, padded on each side.
        mBounds = {x - pad, x + pad, y - pad, y + pad};
        mHasBounds = true;
        return;
    }
    mBounds.xMin = std::min(mBounds.xMin, x - pad);
    mBounds.xMax = std::max(mBounds.xMax, x + pad);
    mBounds.yMin = std::min(mBounds.yMin, y - pad);
    mBounds.yMax = std::max(mBounds.yMax, y + pad);
}

void Shape::draw(const Path& path, int32_t fill, int32_t line, bool open)
{
    // Index 0 means no style, so valid values run from 0 to the style count.
    if (fill < 0 || fill > static_cast<int32_t>(mFills.size()) || line < 0 ||
        line > static_cast<int32_t>(mLines.size()))
    {
        throw lang::Error("shape: style index out of range");
    }
    if (open && fill != 0)
    {
        throw lang::Error("shape: a filled run must be closed");
    }
    // Half the line width, rounded up, so the stroke's outer edge stays inside the bounds: 30
    // twips gives 15, 31 gives 16.
    int32_t pad = line > 0 ? (mLines[static_cast<size_t>(line - 1)].width + 1) / 2 : 0;
    for (const Path::Contour& c : path.contours())
    {
        int32_t sx = toTwips(c.start.x);
        int32_t sy = toTwips(c.start.y);
        // Each contour opens with a style change that moves to its absolute start and selects the
        // styles, so every contour is its own run.
        mRecords.push_back({Record::Kind::Style, sx, sy, 0, 0, fill, line});
        include(sx, sy, pad);
        int32_t px = sx;
        int32_t py = sy;
        auto edgeTo = [&](int32_t x, int32_t y)
        {
            // Edges that round to zero length are dropped, so a stored line record always has a
            // nonzero delta.
            if (x != px || y != py)
            {
                mRecords.push_back({Record::Kind::Line, x - px, y - py, 0, 0, 0, 0});
                include(x, y, pad);
                px = x;
                py = y;
            }
        };
        for (const Path::Segment& s : c.segments)
        {
            int32_t x = toTwips(s.to.x);
            int32_t y = toTwips(s.to.y);
            if (!s.curved)
            {
                edgeTo(x, y);
                continue;
            }
            int32_t cx = toTwips(s.control.x);
            int32_t cy = toTwips(s.control.y);
            // A control that rounds onto either end makes the curve straight, so it is written as
            // a line edge.
            if ((cx == px && cy == py) || (cx == x && cy == y))
            {
                edgeTo(x, y);
                continue;
            }
            // The control is stored as a delta from the pen and the anchor as a delta from the
            // control, in the order tagBody writes them.
            mRecords.push_back({Record::Kind::Curve, x - cx, y - cy, cx - px, cy - py, 0, 0});
            // Including the control covers the whole curve, since a quadratic lies inside its
            // control triangle.
            include(cx, cy, pad);
            include(x, y, pad);
            px = x;
            py = y;
        }
        if (!open)
        {
            // The start was rounded by the same function, so the closing edge lands exactly on it.
            edgeTo(sx, sy);
        }
    }
    // Keeps the pixel path and its fill index in parallel lists, unrounded.
    mPaths.push_back(path);
    mPathFills.push_back(fill);
}

void Shape::fill(const Path& path, Rgba color)
{
    // Each call adds a new solid style, even for a colour already used.
    draw(path, addSolid(color));
}

void Shape::stroke(const Path& path, double widthPx, Rgba color, bool open)
{
    draw(path, 0, addLine(widthPx, color), open);
}

void Shape::setBounds(const Rect& bounds)
{
    mBounds = bounds;
    mHasBounds = true;
    mFixedBounds = true;
}

Rect Shape::bounds() const
{
    return mBounds;
}

int32_t Shape::version() const
{
    return mVersion;
}

int32_t Shape::tagCode() const
{
    // Tag codes of DefineShape, DefineShape2, DefineShape3 and DefineShape4 in version order; the
    // constructor keeps the index between 0 and 3.
    static constexpr int32_t codes[] = {2, 22, 32, 83};
    return codes[mVersion - 1];
}

const std::vector<Shape::FillStyle>& Shape::fillStyles() const
{
    return mFills;
}

const std::vector<Path>& Shape::paths() const
{
    return mPaths;
}

const std::vector<int32_t>& Shape::pathFills() const
{
    return mPathFills;
}

void Shape::writeColor(BitWriter& out, Rgba c) const
{
    out.u8(c.r);
    out.u8(c.g);
    out.u8(c.b);
    if (mVersion >= 3)
    {
        out.u8(c.a);
    }
}

void Shape::writeStyles(BitWriter& out) const
{
    auto count = [&](size_t n)
    {
        // Counts below 255 take one byte. From 255 up, the count needs the 0xFF escape byte and a
        // 16-bit count, which version 1 lacks.
        if (n < 0xFF)
        {
            out.u8(static_cast<uint32_t>(n));
        }
        else if (mVersion >= 2 && n <= 0xFFFF)
        {
            out.u8(0xFF);
            out.u16(static_cast<uint32_t>(n));
        }
        else
        {
            throw lang::Error("shape: too many styles for this DefineShape version");
        }
    };
    count(mFills.size());
    for (const FillStyle& f : mFills)
    {
        if (!f.linear)
        {
            out.u8(0x00);
            writeColor(out, f.color);
            continue;
        }
        // Writes the linear gradient type and its matrix, then a gradient byte with a count of 2,
        // then two records at ratios 0 and 255.
        out.u8(0x10);
        f.gradient.write(out);
        out.u8(2); // pad mode 0, interpolation 0, two records
        out.u8(0);
        writeColor(out, f.color);
        out.u8(255);
        writeColor(out, f.color1);
    }
    count(mLines.size());
    for (const LineStyle& l : mLines)
    {
        out.u16(l.width);
        // Version 4 writes width, two zero flag bytes, then RGBA whatever writeColor would do.
        if (mVersion == 4)
        {
            out.u8(0); // round caps, round join, no fill, scaling on
            out.u8(0);
            out.u8(l.color.r);
            out.u8(l.color.g);
            out.u8(l.color.b);
            out.u8(l.color.a);
        }
        else
        {
            writeColor(out, l.color);
        }
    }
}

std::vector<uint8_t> Shape::tagBody(uint16_t id) const
{
    BitWriter out;
    out.u16(id);
    mBounds.write(out);
    if (mVersion == 4)
    {
        // Version 4 also carries edge bounds, here equal to the shape bounds, and one flag byte.
        mBounds.write(out); // edge bounds
        out.u8(0);
    }
    writeStyles(out);
    // Index fields are as wide as the count needs: three fills give 2 bits, and no lines give 0
    // bits and no line field.
    const int32_t fillBits = BitWriter::ubits(static_cast<uint32_t>(mFills.size()));
    const int32_t lineBits = BitWriter::ubits(static_cast<uint32_t>(mLines.size()));
    out.ub(static_cast<uint32_t>(fillBits), 4);
    out.ub(static_cast<uint32_t>(lineBits), 4);
    for (const Record& r : mRecords)
    {
        switch (r.kind)
        {
        case Record::Kind::Style:
        {
            // Style-change record: a type bit of 0, no new styles, line and fill flags set only
            // when such styles exist, then a move. The move field gets at least 1 bit.
            int32_t bits = std::max(maxBits({r.x, r.y}), 1);
            out.ub(0, 1);
            out.ub(0, 1); // new styles
            out.ub(lineBits > 0 ? 1 : 0, 1);
            out.ub(fillBits > 0 ? 1 : 0, 1); // fill style 1 (cleared)
            out.ub(fillBits > 0 ? 1 : 0, 1); // fill style 0
            out.ub(1, 1);                    // move to
            out.ub(static_cast<uint32_t>(bits), 5);
            out.sb(r.x, bits);
            out.sb(r.y, bits);
            if (fillBits > 0)
            {
                // Fill 0 takes the run's fill and fill 1 is cleared, so each run fills on one side
                // only.
                out.ub(static_cast<uint32_t>(r.fill), fillBits);
                out.ub(0, fillBits);
            }
            if (lineBits > 0)
            {
                out.ub(static_cast<uint32_t>(r.line), lineBits);
            }
            break;
        }
        case Record::Kind::Line:
        {
            // The width is stored as bits minus 2 in 4 bits, so it must be between 2 and 17.
            int32_t bits = std::max(maxBits({r.x, r.y}), 2);
            if (bits > 17)
            {
                throw lang::Error("shape: edge too long");
            }
            out.ub(1, 1);
            out.ub(1, 1);
            out.ub(static_cast<uint32_t>(bits - 2), 4);
            // Diagonal edges store both deltas; otherwise the vertical flag says which single
            // delta follows. Both zero cannot occur, because draw drops empty edges.
            if (r.x != 0 && r.y != 0)
            {
                out.ub(1, 1);
                out.sb(r.x, bits);
                out.sb(r.y, bits);
            }
            else
            {
                out.ub(0, 1);
                out.ub(r.x == 0 ? 1 : 0, 1);
                out.sb(r.x == 0 ? r.y : r.x, bits);
            }
            break;
        }
        case Record::Kind::Curve:
        {
            int32_t bits = std::max(maxBits({r.cx, r.cy, r.x, r.y}), 2);
            if (bits > 17)
            {
                throw lang::Error("shape: curve too long");
            }
            out.ub(1, 1);
            out.ub(0, 1);
            out.ub(static_cast<uint32_t>(bits - 2), 4);
            out.sb(r.cx, bits);
            out.sb(r.cy, bits);
            out.sb(r.x, bits);
            out.sb(r.y, bits);
            break;
        }
        }
    }
    // End record: a zero type bit and five zero flags.
    out.ub(0, 6);
    return out.take();
}

} // namespace authoring
