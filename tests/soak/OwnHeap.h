#pragma once

#include <cstdint>

namespace soakTests
{

// The heap this process holds through C++'s operator new, counted by the test executable's own global
// operator new and delete. Every library in the process that calls operator new is bound to these: the
// project's code (containers, shared objects, images, decoded sounds and movies) and Mesa's software driver
// too (libLLVM and swrast_dri, traced by caller: about 0.28 MiB in 3,700 allocations, all made in the first
// cycle of screens and flat from then on). The driver's caches made with malloc are not in these
// figures.
struct OwnHeap
{
    int64_t bytes;
    int64_t allocations;

    static OwnHeap now();
};

} // namespace soakTests
