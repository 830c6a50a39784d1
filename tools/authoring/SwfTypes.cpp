/*
 * Builds the SWF MATRIX and CXFORMWITHALPHA structures from pixel and factor values and writes
 * them bit by bit with BitWriter. The Matrix factories convert pixels to twips, and write emits
 * only the parts whose flags are set. The ColorTransform factories fill the multiplier terms, and
 * write sizes every present term to one shared field width.
 */
#include "authoring/SwfTypes.h"

#include "authoring/BitWriter.h"

#include "lang/Error.h"

#include <algorithm>
#include <cmath>

namespace authoring
{

namespace
{

int32_t twips(double px)
{
    double t = std::round(px * 20.0);
    // Translations round to twips; the negated test also catches NaN.
    if (!(std::fabs(t) < 1.0e9))
    {
        throw lang::Error("matrix: translation out of range");
    }
    return static_cast<int32_t>(t);
}

int32_t fixedBits(double a, double b)
{
    // Shared field width for a pair of fixed-point values, never below 1.
    return std::max({BitWriter::sbits(BitWriter::fixed(a)), BitWriter::sbits(BitWriter::fixed(b)), 1});
}

} // namespace

Matrix Matrix::translate(double xPx, double yPx)
{
    Matrix m;
    m.tx = twips(xPx);
    m.ty = twips(yPx);
    return m;
}

Matrix Matrix::transform(double xPx, double yPx, double scaleX, double scaleY, double angle)
{
    Matrix m = translate(xPx, yPx);
    double c = std::cos(angle);
    double s = std::sin(angle);
    m.hasScale = true;
    m.sx = scaleX * c;
    m.sy = scaleY * c;
    m.rs0 = scaleX * s;
    m.rs1 = -scaleY * s;
    // A rotate pair that is zero in fixed point is dropped and zeroed, so operator== matches a
    // plain scale matrix.
    m.hasRotate = BitWriter::fixed(m.rs0) != 0 || BitWriter::fixed(m.rs1) != 0;
    if (!m.hasRotate)
    {
        m.rs0 = 0.0;
        m.rs1 = 0.0;
    }
    return m;
}

bool Matrix::isIdentity() const
{
    // Compares in fixed point, where 65536 is 1.0, so differences below the stored precision still
    // count as identity.
    bool unitScale = !hasScale || (BitWriter::fixed(sx) == 65536 && BitWriter::fixed(sy) == 65536);
    bool noRotate = !hasRotate || (BitWriter::fixed(rs0) == 0 && BitWriter::fixed(rs1) == 0);
    return unitScale && noRotate && tx == 0 && ty == 0;
}

void Matrix::write(BitWriter& out) const
{
    out.ub(hasScale ? 1 : 0, 1);
    if (hasScale)
    {
        int32_t bits = fixedBits(sx, sy);
        out.ub(static_cast<uint32_t>(bits), 5);
        out.fb(sx, bits);
        out.fb(sy, bits);
    }
    out.ub(hasRotate ? 1 : 0, 1);
    if (hasRotate)
    {
        int32_t bits = fixedBits(rs0, rs1);
        out.ub(static_cast<uint32_t>(bits), 5);
        out.fb(rs0, bits);
        out.fb(rs1, bits);
    }
    int32_t bits = std::max(BitWriter::sbits(tx), BitWriter::sbits(ty));
    out.ub(static_cast<uint32_t>(bits), 5);
    out.sb(tx, bits);
    out.sb(ty, bits);
    out.align();
}

ColorTransform ColorTransform::alpha(double factor)
{
    return multiply(1.0, 1.0, 1.0, factor);
}

ColorTransform ColorTransform::multiply(double r, double g, double b, double a)
{
    // Uses 8.8 fixed point: alpha(0.5) gives multipliers 256, 256, 256 and 128.
    auto term = [](double v) { return static_cast<int32_t>(std::round(v * 256.0)); };
    ColorTransform cx;
    cx.mult = std::array<int32_t, 4>{term(r), term(g), term(b), term(a)};
    return cx;
}

void ColorTransform::write(BitWriter& out) const
{
    int32_t bits = 1;
    // One width serves every present term, at least 1 bit; the 4-bit field caps it at 15.
    for (const auto* part : {&mult, &add})
    {
        if (*part)
        {
            for (int32_t v : **part)
            {
                bits = std::max(bits, BitWriter::sbits(v));
            }
        }
    }
    if (bits > 15)
    {
        throw lang::Error("colour transform: term out of range");
    }
    // The add flag comes before the multiply flag, but the multiplier terms come first in the
    // data.
    out.ub(add ? 1 : 0, 1);
    out.ub(mult ? 1 : 0, 1);
    out.ub(static_cast<uint32_t>(bits), 4);
    for (const auto* part : {&mult, &add})
    {
        if (*part)
        {
            for (int32_t v : **part)
            {
                out.sb(v, bits);
            }
        }
    }
    out.align();
}

} // namespace authoring
