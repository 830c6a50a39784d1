/*
 * Builds and measures vertex layouts: add appends elements in order, floatCount sums each
 * element's width from floatsOf, and equality compares elements position by position.
 */
#include "kha/graphics4/VertexStructure.h"

namespace kha::graphics4
{

void VertexStructure::add(const std::string& name, VertexData data)
{
    elements.push_back({name, data});
}

int32_t VertexStructure::floatsOf(VertexData data)
{
    switch (data)
    {
    case VertexData::Float1:
        return 1;
    case VertexData::Float2:
        return 2;
    case VertexData::Float3:
        return 3;
    case VertexData::Float4:
        return 4;
    }
    // Reached only for a value outside the four enumerators, which then counts as zero floats.
    return 0;
}

int32_t VertexStructure::floatCount() const
{
    int32_t count = 0;
    for (const VertexElement& element : elements)
    {
        count += floatsOf(element.data);
    }
    return count;
}

bool VertexStructure::operator==(const VertexStructure& other) const
{
    if (elements.size() != other.elements.size())
    {
        return false;
    }
    // Equal only when name and kind match at every position, so the same elements in another order
    // differ; order matters because element i is attribute i of a vertex array.
    for (size_t k = 0; k < elements.size(); ++k)
    {
        if (elements[k].name != other.elements[k].name || elements[k].data != other.elements[k].data)
        {
            return false;
        }
    }
    return true;
}

} // namespace kha::graphics4
