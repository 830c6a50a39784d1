#include "extraSwf/display/KeyIndex.h"
#include "swf/ChosenDepths.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using extraSwf::display::KeyIndex;

TEST(KeyIndex, HoldsTheFirstIndexOfEachKey)
{
    // Consecutive keys, keys that differ only in their high half and the largest keys.
    std::vector<uint64_t> keys;
    for (uint64_t k = 0; k < 1000; ++k)
    {
        keys.push_back(k);
        keys.push_back((k + 1) << 32);
        keys.push_back(~k);
    }
    KeyIndex index(keys.size());
    for (size_t k = 0; k < keys.size(); ++k)
    {
        EXPECT_EQ(std::pair(static_cast<int32_t>(k), true), index.emplace(keys[k], static_cast<int32_t>(k)));
    }
    for (size_t k = 0; k < keys.size(); ++k)
    {
        EXPECT_EQ(std::pair(static_cast<int32_t>(k), false), index.emplace(keys[k], 7)) << "the first stays";
        EXPECT_EQ(static_cast<int32_t>(k), index.find(keys[k]));
    }
    EXPECT_EQ(-1, index.find(1000));
    EXPECT_EQ(-1, index.find(uint64_t{1001} << 32));
    EXPECT_EQ(-1, KeyIndex(0).find(0)) << "an index for no keys";

    index.reset(2);
    EXPECT_EQ(-1, index.find(keys[0])) << "emptied";
    EXPECT_EQ(std::pair(3, true), index.emplace(keys[0], 3));
    KeyIndex next(1);
    EXPECT_EQ(-1, next.find(keys[0])) << "a table given back is empty";
}

// The keys a clip's lookups hold: depths, and pairs of a symbol and a depth with one pair a depth. Each set is
// chosen as a movie may choose it: in order, against one fixed hash (its keys crowd into one run of the table that
// hash would make for them), or spread over every depth; or as only code may choose it, past a movie's 16 bits: of one
// low half, in a stride, negative. Whatever the choice, a lookup compares about one key: a hashed table flooded by its
// crowd, or buckets chosen by a depth's low half alone, would compare thousands. The seeds are pinned, so that each
// run compares the same keys; a seed drawn at random gives the same bound with a wide margin.
TEST(KeyIndex, NoChoiceOfDepthsMakesALookupCompareMoreThanOneKey)
{
    constexpr int32_t kCount = 16383;
    std::vector<int32_t> symbols(4000);
    std::iota(symbols.begin(), symbols.end(), 2);
    const auto pairs = [](int32_t symbol, const std::vector<int32_t>& depths)
    {
        std::vector<uint64_t> keys;
        for (const int32_t depth : depths)
        {
            keys.push_back(swftest::pairKey(symbol, depth));
        }
        return keys;
    };
    const auto depthKeys = [](const std::vector<int32_t>& depths)
    {
        std::vector<uint64_t> keys;
        for (const int32_t depth : depths)
        {
            keys.push_back(static_cast<uint32_t>(depth));
        }
        return keys;
    };
    // count depths from first on, step apart.
    const auto stride = [](int64_t first, int64_t step)
    {
        std::vector<int32_t> depths;
        for (int64_t k = 0; k < kCount; ++k)
        {
            depths.push_back(static_cast<int32_t>(first + k * step));
        }
        return depths;
    };
    std::vector<uint64_t> ownSymbols;
    const std::vector<int32_t> ownDepths = swftest::pairDepthsCrowdingFibonacci(symbols);
    for (std::size_t k = 0; k < symbols.size(); ++k)
    {
        ownSymbols.push_back(swftest::pairKey(symbols[k], ownDepths[k]));
    }
    const struct
    {
        const char* keys;
        std::vector<uint64_t> held;
    } cases[] = {
        {"depths in order", depthKeys(swftest::depthsInOrder(kCount))},
        {"depths crowding one hash", depthKeys(swftest::depthsCrowdingFibonacci(kCount))},
        {"depths spread", depthKeys(swftest::depthsSpread(kCount))},
        {"pairs of one symbol, their depths crowding one hash", pairs(1, swftest::depthsCrowdingFibonacci(kCount, 1))},
        {"pairs of a symbol each, crowding one hash", ownSymbols},
        {"depths past 16 bits sharing their low half", depthKeys(stride(65536 + 7, 65536))},
        {"depths past 16 bits in a stride of 3", depthKeys(stride(65536, 3))},
        {"negative depths", depthKeys(stride(-1, -65536))},
        {"pairs of one symbol, depths past 16 bits sharing their low half", pairs(1, stride(65536 + 7, 65536))},
    };
    for (const uint64_t seed : {uint64_t{0}, uint64_t{1}, ~uint64_t{0}})
    {
        SCOPED_TRACE(seed);
        KeyIndex::pinSeed(seed);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.keys);
            const uint64_t before = KeyIndex::probes();
            KeyIndex index(c.held.size());
            int64_t lookups = 0;
            for (std::size_t k = 0; k < c.held.size(); ++k)
            {
                ASSERT_TRUE(index.emplace(c.held[k], static_cast<int32_t>(k)).second);
                ++lookups;
            }
            for (std::size_t k = 0; k < c.held.size(); ++k)
            {
                ASSERT_EQ(static_cast<int32_t>(k), index.find(c.held[k]));
                // Of another symbol at the same depth, and at a depth of none: no held depth differs from another in
                // its top bit alone. Each miss is of its own depth, so that no one bucket's chance crowd is met at
                // every lookup.
                EXPECT_EQ(-1, index.find(c.held[k] + (uint64_t{1} << 40)));
                EXPECT_EQ(-1, index.find(c.held[k] ^ (uint64_t{1} << 31)));
                lookups += 3;
            }
            EXPECT_LE(KeyIndex::probes() - before, static_cast<uint64_t>(lookups));
        }
    }
}
