#pragma once

#include "kha/graphics4/VertexElement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kha::graphics4
{

// The layout of one vertex: its elements in order, packed as 32-bit floats without gaps.
class VertexStructure
{
public:
    std::vector<VertexElement> elements;

    void add(const std::string& name, VertexData data);
    // Floats of one vertex (the sum of the elements' widths).
    int32_t floatCount() const;
    int32_t byteSize() const { return floatCount() * 4; }
    static int32_t floatsOf(VertexData data);

    bool operator==(const VertexStructure& other) const;
};

} // namespace kha::graphics4
