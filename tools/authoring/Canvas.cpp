/*
 * Holds a row-major RGBA8 picture with straight alpha, 4 bytes per pixel. get() and set() ignore
 * coordinates outside the picture. blend() composites a colour "over" one pixel, scaled by a
 * coverage factor. fill() transforms and flattens a path into polylines and samples four
 * sub-scanlines per pixel row. It accumulates each pixel's exact horizontal coverage and then
 * blends the colour at that coverage. premultiplied() returns a copy for the texture encoder and
 * leaves the picture unchanged.
 */
#include "authoring/Canvas.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <algorithm>
#include <cmath>

namespace authoring
{

Canvas::Canvas(int32_t width, int32_t height, Rgba fill) : mWidth(width), mHeight(height)
{
    // Each side is limited to 16384 pixels; the byte count is then computed in size_t.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    {
        throw lang::Error(lang::cat("canvas: size ", width, "x", height, " out of range"));
    }
    mPixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < mPixels.size(); i += 4)
    {
        mPixels[i] = fill.r;
        mPixels[i + 1] = fill.g;
        mPixels[i + 2] = fill.b;
        mPixels[i + 3] = fill.a;
    }
}

int32_t Canvas::width() const
{
    return mWidth;
}

int32_t Canvas::height() const
{
    return mHeight;
}

Rgba Canvas::get(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    {
        // Reading outside the picture yields a default-constructed Rgba instead of failing.
        return {};
    }
    const uint8_t* p = &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::set(int32_t x, int32_t y, Rgba c)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    {
        return;
    }
    uint8_t* p = &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::blend(int32_t x, int32_t y, Rgba c, double coverage)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || coverage <= 0.0)
    {
        return;
    }
    uint8_t* p = &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
    // Coverage above 1 is capped, so overlapping spans cannot make a colour more opaque than its
    // own alpha.
    double sa = c.a / 255.0 * std::min(coverage, 1.0);
    double da = p[3] / 255.0;
    // This is the "over" operator, out alpha = sa + da * (1 - sa). Half-transparent colour over an
    // opaque pixel gives oa = 1 and colour = src * 0.5 + dst * 0.5.
    double oa = sa + da * (1.0 - sa);
    if (oa <= 0.0)
    {
        return;
    }
    const uint8_t src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
    {
        // Dividing by oa turns the premultiplied sum back into straight colour.
        double v = (src[i] * sa + p[i] * da * (1.0 - sa)) / oa;
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    p[3] = static_cast<uint8_t>(std::lround(oa * 255.0));
}

void Canvas::fill(const Path& path, Rgba color, const Affine& m)
{
    // Four sub-scanlines per row; each span adds exact horizontal coverage, so edges are smooth in x and
    // quantised to quarters in y.
    constexpr int32_t sub = 4;
    std::vector<std::vector<Point>> polys = path.transformed(m).flatten();
    double top = 1e300;
    double bottom = -1e300;
    for (const auto& poly : polys)
    {
        for (const Point& p : poly)
        {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    // No polylines means no rows to scan; top and bottom would still hold their start values.
    if (polys.empty())
    {
        return;
    }
    int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(top)));
    int32_t y1 = std::min(mHeight - 1, static_cast<int32_t>(std::ceil(bottom)));
    // Two spare slots, because a span clamped to mWidth gives ri == mWidth and writes one past the
    // last column.
    std::vector<double> cover(static_cast<size_t>(mWidth) + 2);
    std::vector<double> xs;
    for (int32_t y = y0; y <= y1; ++y)
    {
        std::fill(cover.begin(), cover.end(), 0.0);
        double minX = mWidth;
        double maxX = -1;
        for (int32_t s = 0; s < sub; ++s)
        {
            // Samples at the centre of each quarter row: y + 0.125, 0.375, 0.625 and 0.875.
            double sy = y + (s + 0.5) / sub;
            xs.clear();
            for (const auto& poly : polys)
            {
                for (size_t i = 0; i + 1 < poly.size(); ++i)
                {
                    Point a = poly[i];
                    Point b = poly[i + 1];
                    // The half-open test counts a vertex lying exactly on sy once and never counts
                    // horizontal edges. After sorting, consecutive pairs of crossings give the
                    // inside spans under the even-odd rule.
                    if ((a.y <= sy) != (b.y <= sy))
                    {
                        xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
                    }
                }
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
            {
                double l = std::clamp(xs[i], 0.0, static_cast<double>(mWidth));
                double r = std::clamp(xs[i + 1], 0.0, static_cast<double>(mWidth));
                if (r <= l)
                {
                    continue;
                }
                minX = std::min(minX, l);
                maxX = std::max(maxX, r);
                auto li = static_cast<int32_t>(l);
                auto ri = static_cast<int32_t>(r);
                // A span from 2.25 to 4.5 adds 0.75 / 4 to pixel 2, 1 / 4 to pixel 3 and 0.5 / 4
                // to pixel 4. A span inside one pixel adds just its length / 4.
                if (li == ri)
                {
                    cover[static_cast<size_t>(li)] += (r - l) / sub;
                    continue;
                }
                cover[static_cast<size_t>(li)] += (li + 1 - l) / sub;
                for (int32_t x = li + 1; x < ri; ++x)
                {
                    cover[static_cast<size_t>(x)] += 1.0 / sub;
                }
                cover[static_cast<size_t>(ri)] += (r - ri) / sub;
            }
        }
        // Only the columns touched by some span are blended; untouched pixels keep their value
        // because their coverage is zero.
        for (auto x = static_cast<int32_t>(minX); x <= static_cast<int32_t>(maxX) && x < mWidth; ++x)
        {
            blend(x, y, color, cover[static_cast<size_t>(x)]);
        }
    }
}

void Canvas::verticalGradient(double y0, Rgba top, double y1, Rgba bottom)
{
    for (int32_t y = 0; y < mHeight; ++y)
    {
        // t is measured at the pixel centre and clamped, so rows above y0 take the top colour and
        // rows below y1 take the bottom colour.
        double t = std::clamp((y + 0.5 - y0) / (y1 - y0), 0.0, 1.0);
        auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
        Rgba c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
        for (int32_t x = 0; x < mWidth; ++x)
        {
            set(x, y, c);
        }
    }
}

const std::vector<uint8_t>& Canvas::pixels() const
{
    return mPixels;
}

std::vector<uint8_t> Canvas::premultiplied() const
{
    std::vector<uint8_t> out = mPixels;
    for (size_t i = 0; i < out.size(); i += 4)
    {
        uint32_t a = out[i + 3];
        for (size_t c = 0; c < 3; ++c)
        {
            // (c * a + 127) / 255 rounds to nearest: 255 at alpha 128 gives 128.
            out[i + c] = static_cast<uint8_t>((out[i + c] * a + 127) / 255);
        }
    }
    return out;
}

} // namespace authoring
