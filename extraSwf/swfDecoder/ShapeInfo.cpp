/*
 * Constructs the mesh record of one shape, taking its per-piece vertex, index and colour arrays by
 * move; bounds keep their default until the importer sets them.
 */
#include "extraSwf/swfDecoder/ShapeInfo.h"

#include <utility>

namespace extraSwf::swfDecoder
{

ShapeInfo::ShapeInfo(int32_t id_, std::vector<std::vector<double>> vertexs_, int32_t vertexCount_,
                     std::vector<std::vector<int32_t>> indexes_, int32_t indexCount_, std::vector<ColorType> colors_)
    : id(id_), vertexs(std::move(vertexs_)), vertexCount(vertexCount_), indexes(std::move(indexes_)),
      indexCount(indexCount_), colors(std::move(colors_))
{
}

} // namespace extraSwf::swfDecoder
