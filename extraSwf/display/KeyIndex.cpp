#include "extraSwf/display/KeyIndex.h"

#include <bit>
#include <cassert>

namespace extraSwf::display
{

namespace
{

// The tables of finished indexes, for the next ones: as many as passes over a frame use at once, nested a few
// deep.
constexpr std::size_t kSpareTables = 4;
thread_local std::vector<std::vector<KeyIndex::Slot>> spareTables;

} // namespace

KeyIndex::KeyIndex(std::size_t capacity)
{
    reset(capacity);
}

KeyIndex::~KeyIndex()
{
    if (mSlots.capacity() > 0 && spareTables.size() < kSpareTables)
    {
        spareTables.push_back(std::move(mSlots));
    }
}

void KeyIndex::reset(std::size_t capacity)
{
    mHeld = 0;
    if (capacity == 0)
    {
        mSlots.clear();
        return;
    }
    // At most half full, so that a probe meets a free slot within a few steps.
    const std::size_t size = std::bit_ceil(2 * capacity);
    if (mSlots.capacity() < size && !spareTables.empty())
    {
        std::swap(mSlots, spareTables.back());
        if (spareTables.back().capacity() == 0)
        {
            spareTables.pop_back();
        }
    }
    mSlots.assign(size, Slot{});
    mShift = 64 - std::countr_zero(size);
}

std::size_t KeyIndex::slotOf(uint64_t key) const
{
    // Fibonacci hashing: keys that differ in their low bits only, as consecutive depths do, spread over the table.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> mShift);
}

std::pair<int32_t, bool> KeyIndex::emplace(uint64_t key, int32_t index)
{
    // A free slot is left for every probe to end on.
    assert(index >= 0 && mHeld + 1 < mSlots.size());
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask)
    {
        Slot& entry = mSlots[slot];
        if (entry.index < 0)
        {
            entry = {key, index};
            ++mHeld;
            return {index, true};
        }
        if (entry.key == key)
        {
            return {entry.index, false};
        }
    }
}

int32_t KeyIndex::find(uint64_t key) const
{
    if (mSlots.empty())
    {
        return -1;
    }
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask)
    {
        const Slot& entry = mSlots[slot];
        if (entry.index < 0 || entry.key == key)
        {
            return entry.index;
        }
    }
}

} // namespace extraSwf::display
