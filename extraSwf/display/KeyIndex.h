#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace extraSwf::display
{

// Indexes by 64-bit key in one flat table of open addressing, sized for the keys it is to hold: clips match
// their children to a frame's records and items through it, in time linear in both. A table for no keys takes no
// memory; the memory of a finished one is kept for the next (a clip of thousands of children makes tables of
// hundreds of kilobytes at every update, whose pages the allocator would hand back and fault in again).
class KeyIndex
{
public:
    // Room for at most capacity keys.
    explicit KeyIndex(std::size_t capacity);
    ~KeyIndex();
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    // Empties the index and makes room for at most capacity keys.
    void reset(std::size_t capacity);
    // The index the key holds, and whether it was added now: a key not yet held is added with index.
    std::pair<int32_t, bool> emplace(uint64_t key, int32_t index);
    // The index the key holds, or -1.
    int32_t find(uint64_t key) const;

    struct Slot
    {
        uint64_t key = 0;
        // -1 for a free slot.
        int32_t index = -1;
    };

private:
    std::size_t slotOf(uint64_t key) const;

    std::vector<Slot> mSlots;
    int32_t mShift = 0;
    std::size_t mHeld = 0;
};

} // namespace extraSwf::display
