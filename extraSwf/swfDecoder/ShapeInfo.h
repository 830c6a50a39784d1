#pragma once

#include "extraSwf/swfDecoder/ColorType.h"
#include "extraSwf/swfDecoder/format/Geometry.h"

#include <cstdint>
#include <vector>

namespace extraSwf::swfDecoder
{

// The CPU mesh of one shape, in twips, in pieces of one colour each: a piece is the triangles of one fill
// path or the quad of one line segment. `vertexs`, `indexes` and `colors` have one entry per piece; a
// piece's indices start at 0 with its own first vertex. The counts are the sums over all pieces.
class ShapeInfo
{
public:
    ShapeInfo(int32_t id_, std::vector<std::vector<double>> vertexs_, int32_t vertexCount_,
              std::vector<std::vector<int32_t>> indexes_, int32_t indexCount_, std::vector<ColorType> colors_);

    int32_t id;
    std::vector<std::vector<double>> vertexs;
    int32_t vertexCount;
    std::vector<std::vector<int32_t>> indexes;
    int32_t indexCount;
    std::vector<ColorType> colors;
    // The DefineShape tag's bounds, set by the importer.
    format::Rect bounds;
};

} // namespace extraSwf::swfDecoder
