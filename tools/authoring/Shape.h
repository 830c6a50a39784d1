#pragma once

#include "authoring/Path.h"
#include "authoring/SwfTypes.h"

#include <cstdint>
#include <vector>

namespace authoring
{

// Bounds in twips.
struct Rect
{
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;

    bool operator==(const Rect&) const = default;
    void write(BitWriter& out) const;
};

// Builds the body of a DefineShape (1 to 4) tag: style arrays and shape records. Paths are in pixels
// and are rounded to twips point by point, so a closed contour returns exactly to its start.
class Shape
{
public:
    struct FillStyle
    {
        bool linear = false;
        Rgba color;
        Rgba color1;
        Matrix gradient;
    };
    struct LineStyle
    {
        uint16_t width = 20;
        Rgba color;
    };

    // version 1, 2, 3 or 4 (DefineShape, DefineShape2, DefineShape3, DefineShape4).
    explicit Shape(int32_t version = 3);

    // Style indices are 1-based, as in the file.
    int32_t addSolid(Rgba color);
    // Linear gradient from color0 at p0 to color1 at p1 (pixels); the two points must be at least 2 px apart,
    // so that the gradient matrix stays well conditioned.
    int32_t addLinear(Rgba color0, Point p0, Rgba color1, Point p1);
    int32_t addLine(double widthPx, Rgba color);

    // Every contour of the path as one run with these styles (0 = none), closed back to its start unless
    // 'open' is set (open runs are for strokes only).
    void draw(const Path& path, int32_t fill, int32_t line = 0, bool open = false);
    void fill(const Path& path, Rgba color);
    void stroke(const Path& path, double widthPx, Rgba color, bool open = true);

    // Replaces the computed bounds (used for exact marker rectangles).
    void setBounds(const Rect& bounds);
    Rect bounds() const;
    int32_t version() const;
    int32_t tagCode() const;
    const std::vector<FillStyle>& fillStyles() const;
    const std::vector<Path>& paths() const;
    const std::vector<int32_t>& pathFills() const;

    std::vector<uint8_t> tagBody(uint16_t id) const;

private:
    struct Record
    {
        enum class Kind
        {
            Style,
            Line,
            Curve
        } kind;
        int32_t x = 0, y = 0;   // move target (absolute) or edge delta
        int32_t cx = 0, cy = 0; // curve control delta
        int32_t fill = 0, line = 0;
    };

    void include(int32_t x, int32_t y, int32_t pad);
    void writeStyles(BitWriter& out) const;
    void writeColor(BitWriter& out, Rgba c) const;

    int32_t mVersion;
    std::vector<FillStyle> mFills;
    std::vector<LineStyle> mLines;
    std::vector<Record> mRecords;
    std::vector<Path> mPaths;
    std::vector<int32_t> mPathFills;
    Rect mBounds;
    bool mHasBounds = false;
    bool mFixedBounds = false;
};

} // namespace authoring
