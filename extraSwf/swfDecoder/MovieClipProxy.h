#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/PlaceType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace extraSwf::swfDecoder
{

// A child clip or button of a frame; removal entries carry no name and no type.
class MovieClipProxy
{
public:
    MovieClipProxy(int32_t id_, int32_t depth_, std::optional<ImportString> instanceName_,
                   std::optional<PlaceType> type_);

    std::shared_ptr<MovieClipProxy> clone() const;

    int32_t id;
    int32_t depth;
    std::optional<ImportString> instanceName;
    std::optional<PlaceType> type;
};

} // namespace extraSwf::swfDecoder
