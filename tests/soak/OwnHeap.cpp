/*
 * Replaces every global operator new and delete form with versions that allocate through malloc or
 * posix_memalign and keep two process-wide atomic counters: usable bytes held and blocks live.
 * Nothrow forms return allocate's result, possibly null; the other new forms go through
 * allocateOrThrow, which turns null into std::bad_alloc. Every delete form goes to release, which
 * subtracts the size measured on the same block, so the counters return to their earlier values
 * once every block is freed. OwnHeap::now reads both counters.
 */
#include "OwnHeap.h"

#include <malloc.h>
#include <stdlib.h>

#include <atomic>
#include <cstddef>
#include <new>

namespace
{

std::atomic<int64_t> sBytes{0};
std::atomic<int64_t> sAllocations{0};

// Counts what the allocator really handed out, so the release below takes back exactly as much.
void* allocate(std::size_t size, std::size_t alignment)
{
    void* block = nullptr;
    // A zero-byte request asks for one byte, so a success is always a real block that release can
    // measure and free.
    const std::size_t bytes = size == 0 ? 1 : size;
    // Alignments up to max_align_t are already met by malloc; larger ones need posix_memalign,
    // whose blocks std::free also releases.
    if (alignment <= alignof(std::max_align_t))
    {
        block = std::malloc(bytes);
    }
    else if (posix_memalign(&block, alignment, bytes) != 0)
    {
        // Keeps a failed aligned request reading as null, the same as a failed malloc.
        block = nullptr;
    }
    if (block)
    {
        // The usable size can exceed the request; counting it here and subtracting the same figure
        // in release keeps sBytes balanced.
        sBytes += static_cast<int64_t>(malloc_usable_size(block));
        ++sAllocations;
    }
    return block;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* block = allocate(size, alignment);
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    return block;
}

void release(void* block) noexcept
{
    if (block)
    {
        sBytes -= static_cast<int64_t>(malloc_usable_size(block));
        --sAllocations;
        std::free(block);
    }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

std::size_t value(std::align_val_t alignment)
{
    return static_cast<std::size_t>(alignment);
}

} // namespace

namespace soakTests
{

OwnHeap OwnHeap::now()
{
    return {sBytes.load(), sAllocations.load()};
}

} // namespace soakTests

// Every form of the global operator new and delete, so that no allocation of one form is released by
// another's (the sanitizers' own forms would report such a pair).
void* operator new(std::size_t size)
{
    return allocateOrThrow(size, kPlain);
}
void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, kPlain);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, kPlain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, value(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, value(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, value(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, value(alignment));
}
void operator delete(void* block) noexcept
{
    release(block);
}
void operator delete[](void* block) noexcept
{
    release(block);
}
// The size given to the sized forms is not used: release measures the block itself.
void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(block);
}
