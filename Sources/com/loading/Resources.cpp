#include "com/loading/Resources.h"

#include <cstddef>

namespace com::loading
{

void Resources::add(std::shared_ptr<Resource> resource)
{
    resources.push_back(std::move(resource));
}

void Resources::load(std::function<void()> finish)
{
    loadedCount = 0;
    onFinish = std::move(finish);
    if (resources.empty())
    {
        // No resource would ever report, so the batch is complete now: a state that loads nothing still starts.
        if (onFinish)
        {
            auto done = onFinish;
            done();
        }
        return;
    }
    // The length is read anew at every step; the element is copied out because a report may run code
    // that changes the batch.
    for (std::size_t index = 0; index < resources.size(); ++index)
    {
        auto resource = resources[index];
        resource->load([this] { onLoad(); });
    }
}

void Resources::onLoad()
{
    ++loadedCount;
    // Equality only: reports beyond the number of resources do not complete the batch again.
    if (loadedCount == static_cast<int32_t>(resources.size()) && onFinish)
    {
        auto done = onFinish;
        done();
    }
}

void Resources::unload()
{
    for (std::size_t index = 0; index < resources.size(); ++index)
    {
        auto resource = resources[index];
        resource->unload();
    }
    resources.clear();
}

} // namespace com::loading
