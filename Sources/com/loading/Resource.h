#pragma once

#include <functional>

namespace com::loading
{

// Everything a resource batch can load.
class Resource
{
public:
    virtual ~Resource() = default;

    // Starts loading; calls onDone exactly once, when the resource is ready (possibly before returning).
    virtual void load(std::function<void()> onDone) = 0;
    // Gives up what load produced.
    virtual void unload() = 0;
};

} // namespace com::loading
