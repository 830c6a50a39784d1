/*
 * Implements KeyIndex as chained buckets: a head array of 65,536 slots plus a growing entry list,
 * with tables recycled through a spare list kept per thread. takeTable hands out a spare table or
 * a fresh one, and stamps it with the thread's current seed. emplace and find walk one bucket's
 * chain through each entry's next field. giveBack resets only the heads its entries used, so every
 * kept table is all -1 again. reset and the destructor both go through giveBack, so an index holds
 * at most one table at a time.
 */
#include "extraSwf/display/KeyIndex.h"

#include <cassert>
#include <random>

namespace extraSwf::display
{

namespace
{

// One bucket per 16-bit depth, so bucketOf can return such a depth as it is; the hashed case keeps
// 16 bits to land in the same range.
constexpr std::size_t kBuckets = std::size_t{1} << 16;
// A table given back while this many are spare is freed instead of kept.
constexpr std::size_t kSpareTables = 4;

uint64_t randomSeed()
{
    std::random_device device;
    return (uint64_t{device()} << 32) | device();
}

std::size_t bucketOf(uint64_t key, uint64_t seed)
{
    const auto depth = static_cast<uint32_t>(key);
    if (depth < kBuckets)
    {
        return depth;
    }
    // The seeded depth through SplitMix64's mixer, whose top bits every bit of the depth reaches: depths in any
    // pattern (a stride, one low half) land as if at random.
    uint64_t z = depth + seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The shift by 48 leaves the top 16 bits, always an index below kBuckets.
    return static_cast<std::size_t>((z ^ (z >> 31)) >> 48);
}

} // namespace

thread_local std::vector<KeyIndex::Table> KeyIndex::sSpareTables;
thread_local uint64_t KeyIndex::sProbes = 0;
thread_local uint64_t KeyIndex::sSeed = randomSeed();

KeyIndex::Table KeyIndex::takeTable()
{
    if (sSpareTables.empty())
    {
        // A fresh table starts with every head at -1, the same state giveBack restores before
        // keeping one.
        return {std::vector<int32_t>(kBuckets, -1), {}, sSeed};
    }
    Table table = std::move(sSpareTables.back());
    sSpareTables.pop_back();
    // A reused table takes the seed in force now, so pinSeed reaches indexes made after it; its
    // heads are already all -1.
    table.seed = sSeed;
    return table;
}

KeyIndex::KeyIndex(std::size_t capacity)
{
    if (capacity > 0)
    {
        reset(capacity);
    }
}

KeyIndex::~KeyIndex()
{
    giveBack();
}

void KeyIndex::giveBack()
{
    if (mTable.heads.empty())
    {
        return;
    }
    for (const Entry& entry : mTable.entries)
    {
        // Uses the seed the entries were bucketed with, and touches only their buckets, so giving
        // back costs time linear in the keys, not in the 65,536 heads.
        mTable.heads[bucketOf(entry.key, mTable.seed)] = -1;
    }
    mTable.entries.clear();
    if (sSpareTables.size() < kSpareTables)
    {
        sSpareTables.push_back(std::move(mTable));
    }
    // Leaves heads empty, which find and giveBack read as no table; when the spare list was full,
    // this is where the table is freed.
    mTable = {};
}

void KeyIndex::reset(std::size_t capacity)
{
    giveBack();
    if (capacity == 0)
    {
        return;
    }
    mTable = takeTable();
    mTable.entries.reserve(capacity);
}

std::pair<int32_t, bool> KeyIndex::emplace(uint64_t key, int32_t index)
{
    // Callers must stay within the capacity given to the constructor or reset; an index made for 0
    // keys has no room.
    assert(index >= 0 && mTable.entries.size() < mTable.entries.capacity());
    int32_t& head = mTable.heads[bucketOf(key, mTable.seed)];
    for (int32_t at = head; at >= 0; at = mTable.entries[static_cast<std::size_t>(at)].next)
    {
        ++sProbes;
        const Entry& entry = mTable.entries[static_cast<std::size_t>(at)];
        if (entry.key == key)
        {
            return {entry.index, false};
        }
    }
    mTable.entries.push_back({key, index, head});
    // The new entry heads its bucket and links to the old head, so chains run newest first:
    // entries 0 then 3 in one bucket give head 3, next 0.
    head = static_cast<int32_t>(mTable.entries.size() - 1);
    return {index, true};
}

int32_t KeyIndex::find(uint64_t key) const
{
    if (mTable.heads.empty())
    {
        return -1;
    }
    for (int32_t at = mTable.heads[bucketOf(key, mTable.seed)]; at >= 0;
         at = mTable.entries[static_cast<std::size_t>(at)].next)
    {
        ++sProbes;
        const Entry& entry = mTable.entries[static_cast<std::size_t>(at)];
        if (entry.key == key)
        {
            return entry.index;
        }
    }
    return -1;
}

uint64_t KeyIndex::probes()
{
    return sProbes;
}

void KeyIndex::pinSeed(uint64_t seed)
{
    sSeed = seed;
}

} // namespace extraSwf::display
