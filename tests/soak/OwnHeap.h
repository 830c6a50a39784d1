#pragma once

#include <cstdint>

namespace soakTests
{

// The heap this process holds through C++'s operator new, counted by the test executable's own global
// operator new and delete. The project allocates through new (containers, shared objects, images, sounds);
// Mesa's driver allocates with malloc, so its caches and their swings are not in these figures.
struct OwnHeap
{
    int64_t bytes;
    int64_t allocations;

    static OwnHeap now();
};

} // namespace soakTests
