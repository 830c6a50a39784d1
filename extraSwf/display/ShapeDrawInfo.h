#pragma once

#include "com/helpers/MinMax.h"
#include "kha/graphics4/IndexBuffer.h"
#include "kha/graphics4/VertexBuffer.h"

#include <cstdint>
#include <memory>

namespace extraSwf::display
{

// One uploaded mesh: a shape, or (negative id) a baked frame. The buffers use the SWF mesh layout (x, y, z,
// then the premultiplied colour); bounds are pixels before any placement.
class ShapeDrawInfo
{
public:
    ShapeDrawInfo(int32_t id_, std::shared_ptr<kha::graphics4::VertexBuffer> vertexBuffer_,
                  std::shared_ptr<kha::graphics4::IndexBuffer> indexBuffer_, const com::helpers::MinMax& bounds_)
        : id(id_), vertexBuffer(std::move(vertexBuffer_)), indexBuffer(std::move(indexBuffer_)), bounds(bounds_)
    {
    }

    int32_t id;
    std::shared_ptr<kha::graphics4::VertexBuffer> vertexBuffer;
    std::shared_ptr<kha::graphics4::IndexBuffer> indexBuffer;
    com::helpers::MinMax bounds;
};

} // namespace extraSwf::display
