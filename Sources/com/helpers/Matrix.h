#pragma once

#include "com/helpers/FastPoint.h"

#include <string>

namespace com::helpers
{

// A 2D affine matrix of 32-bit floats in SWF form: (x, y) maps to (a x + c y + tx, b x + d y + ty).
// Arithmetic is 32-bit except where an operation says otherwise; angles are radians.
class Matrix
{
public:
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    Matrix() = default;
    Matrix(float a_, float b_, float c_ = 0.0f, float d_ = 1.0f, float tx_ = 0.0f, float ty_ = 0.0f);

    Matrix clone() const { return *this; }
    void identity();
    void setTo(float a_, float b_, float c_, float d_, float tx_, float ty_);
    // This matrix first, then m.
    void concat(const Matrix& m);
    // The product of concat as a new matrix; both operands unchanged.
    Matrix mult(const Matrix& m) const;
    // A singular matrix becomes a = b = c = d = 0 with the translation negated (kept behaviour).
    Matrix& invert();
    // Cosine, sine, products and sums in 64-bit, rounded on store.
    void rotate(float angle);
    void scale(float sx, float sy);
    void translate(float dx, float dy);
    // a = d = cos * s, c = sin * s, b = -c: the opposite sign placement of rotate. Translation kept.
    void setRotation(float angle, float s = 1.0f);
    void createBox(float scaleX, float scaleY, float rotation = 0.0f, float tx_ = 0.0f, float ty_ = 0.0f);
    // The SWF gradient box: the unit gradient square is 1638.4 twips wide.
    void createGradientBox(float width, float height, float rotation = 0.0f, float tx_ = 0.0f, float ty_ = 0.0f);
    FastPoint transformPoint(const FastPoint& p) const;
    // transformPoint without the translation.
    FastPoint deltaTransformPoint(const FastPoint& p) const;
    // "(a=1, b=0, c=0, d=1, tx=0, ty=0)".
    std::string toString() const;
};

} // namespace com::helpers
