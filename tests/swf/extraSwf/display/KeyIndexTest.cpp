#include "extraSwf/display/KeyIndex.h"

#include <gtest/gtest.h>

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
}
