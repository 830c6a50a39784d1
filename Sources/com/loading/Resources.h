#pragma once

#include "com/loading/Resource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace com::loading
{

// A batch of resources loaded in order of addition; one completion callback runs when every resource has
// reported. Resources may report from inside their own load (the usual case: the batch then completes
// before load returns) or later, in any order. The batch must outlive the reports of its resources.
class Resources
{
public:
    // Written by the simulation's manual-load switch; the batch itself does not read it.
    bool keepData = false;
    // The batch in order of addition; states append to it directly or through add.
    std::vector<std::shared_ptr<Resource>> resources;
    // Reports received since the last load.
    int32_t loadedCount = 0;
    std::function<void()> onFinish;

    void add(std::shared_ptr<Resource> resource);
    // Loads every resource in order. An empty batch completes at once.
    void load(std::function<void()> onFinish);
    // One report of a resource; completes the batch when the count reaches the number of resources.
    void onLoad();
    // Unloads every resource in order, then empties the batch.
    void unload();
};

} // namespace com::loading
