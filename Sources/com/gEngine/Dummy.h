#pragma once

#include "com/helpers/FastPoint.h"
#include "com/helpers/Matrix.h"

#include <cstdint>
#include <memory>
#include <string>

namespace com::gEngine
{

// A named attachment point of a frame with a box around it for hit tests.
class Dummy
{
public:
    std::string name;
    // Centre of the box.
    helpers::FastPoint pos;
    // Horizontal half-extent; contains reads its x.
    helpers::FastPoint widthV;
    // Vertical half-extent; contains reads its y.
    helpers::FastPoint heightV;
    int32_t drawIndex = 0;
    helpers::Matrix matrix;

    std::shared_ptr<Dummy> clone() const;
    // The box's edges count as inside.
    bool contains(double x, double y) const;
    // pos becomes matrix's transform of pos.
    void applyTransform(const helpers::Matrix& transform);
};

} // namespace com::gEngine
