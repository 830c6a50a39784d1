/*
 * Constructs a child clip entry and copies it through the import allocator, so each copy's name is
 * charged to the current import's Memory.
 */
#include "extraSwf/swfDecoder/MovieClipProxy.h"

#include <utility>

namespace extraSwf::swfDecoder
{

MovieClipProxy::MovieClipProxy(int32_t id_, int32_t depth_, std::optional<ImportString> instanceName_,
                               std::optional<PlaceType> type_)
    : id(id_), depth(depth_), instanceName(std::move(instanceName_)), type(type_)
{
}

std::shared_ptr<MovieClipProxy> MovieClipProxy::clone() const
{
    return makeImported<MovieClipProxy>(id, depth, instanceName, type);
}

} // namespace extraSwf::swfDecoder
