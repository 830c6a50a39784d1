#include "extraSwf/display/KeyIndex.h"

#include <bit>
#include <cassert>

namespace extraSwf::display
{

KeyIndex::KeyIndex(std::size_t capacity)
{
    if (capacity == 0)
    {
        return;
    }
    // At most half full, so that a probe meets a free slot within a few steps.
    const std::size_t size = std::bit_ceil(2 * capacity);
    mSlots.resize(size);
    mMask = size - 1;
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
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mMask)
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
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mMask)
    {
        const Slot& entry = mSlots[slot];
        if (entry.index < 0 || entry.key == key)
        {
            return entry.index;
        }
    }
}

} // namespace extraSwf::display
