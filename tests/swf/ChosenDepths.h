#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

// Depths, and pairs of a symbol and a depth, that a movie may choose against the lookups that match a clip's children
// to its frame: in order, crowded into one run of a hashed table, or spread over a table indexed by depth.
namespace swftest
{

// A movie's depths: 1 to 65,535.
inline constexpr int32_t kLastDepth = 65535;

// The home slot of key in a table of slots slots (a power of two) under Fibonacci hashing, one fixed multiplier: with
// linear probing, keys whose home slots come first fill one run that every probe walks.
inline std::size_t fibonacciSlot(uint64_t key, std::size_t slots)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots)));
}

// The table such a lookup makes for count keys: at most half full.
inline std::size_t slotsFor(std::size_t count)
{
    return std::bit_ceil(2 * count);
}

// A depth's key, alone or paired with a symbol.
inline uint64_t pairKey(int32_t symbol, int32_t depth)
{
    return (uint64_t{static_cast<uint32_t>(symbol)} << 32) | static_cast<uint32_t>(depth);
}

inline std::vector<int32_t> depthsInOrder(int32_t count)
{
    std::vector<int32_t> depths(static_cast<std::size_t>(count));
    std::iota(depths.begin(), depths.end(), 1);
    return depths;
}

// The count depths whose keys (paired with symbol, or alone when symbol is negative) have the first home slots in
// the table for count keys: about two a slot, so they fill one run twice their slots long. In ascending order, as a
// movie places them at the least cost to its import.
inline std::vector<int32_t> depthsCrowdingFibonacci(int32_t count, int32_t symbol = -1)
{
    const std::size_t slots = slotsFor(static_cast<std::size_t>(count));
    std::vector<std::pair<std::size_t, int32_t>> bySlot;
    for (int32_t depth = 1; depth <= kLastDepth; ++depth)
    {
        const uint64_t key = symbol < 0 ? static_cast<uint64_t>(depth) : pairKey(symbol, depth);
        bySlot.emplace_back(fibonacciSlot(key, slots), depth);
    }
    std::sort(bySlot.begin(), bySlot.end());
    std::vector<int32_t> depths;
    for (int32_t k = 0; k < count; ++k)
    {
        depths.push_back(bySlot[static_cast<std::size_t>(k)].second);
    }
    std::sort(depths.begin(), depths.end());
    return depths;
}

// count depths spread evenly over 1 to 65,535: in a table indexed by depth, the most cache lines and pages that
// count buckets can touch (each bucket a line of its own for 4,096 depths or fewer).
inline std::vector<int32_t> depthsSpread(int32_t count)
{
    std::vector<int32_t> depths;
    const int32_t step = kLastDepth / count;
    for (int32_t k = 0; k < count; ++k)
    {
        depths.push_back(1 + k * step);
    }
    return depths;
}

// A depth of its own for each symbol, the free one whose pair with the symbol has the lowest home slot in the table
// for as many pairs: the pairs crowd into one run from the first slot.
inline std::vector<int32_t> pairDepthsCrowdingFibonacci(const std::vector<int32_t>& symbols)
{
    const std::size_t slots = slotsFor(symbols.size());
    std::vector<bool> taken(kLastDepth + 1, false);
    std::vector<int32_t> depths;
    for (const int32_t symbol : symbols)
    {
        int32_t best = 0;
        std::size_t bestSlot = slots;
        for (int32_t depth = 1; depth <= kLastDepth && bestSlot > 0; ++depth)
        {
            const std::size_t slot = fibonacciSlot(pairKey(symbol, depth), slots);
            if (!taken[static_cast<std::size_t>(depth)] && slot < bestSlot)
            {
                best = depth;
                bestSlot = slot;
            }
        }
        taken[static_cast<std::size_t>(best)] = true;
        depths.push_back(best);
    }
    return depths;
}

} // namespace swftest
