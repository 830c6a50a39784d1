#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/format/Styles.h"
#include "extraSwf/swfDecoder/kit/Point.h"

#include <cstdint>
#include <vector>

namespace extraSwf::swfDecoder
{

using Segment = std::vector<kit::Point>;
using Path = std::vector<Segment>;

// One style group of a shape: the styles valid between two style-change records with new style arrays,
// with one path per fill style and per line style used, in order of first use. The style arrays belong to
// the shape record and must outlive the group.
class GroupProxy
{
public:
    std::vector<Path> paths;
    // 1-based fill style index of each path.
    std::vector<int32_t> materialsId;
    const ImportVector<format::FillStyle>* fillStyles = nullptr;
    std::vector<Path> lines;
    // 1-based line style index of each line path.
    std::vector<int32_t> linesId;
    const ImportVector<format::LineStyle>* lineStyles = nullptr;
};

} // namespace extraSwf::swfDecoder
