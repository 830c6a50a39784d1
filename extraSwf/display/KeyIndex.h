#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace extraSwf::display
{

// Indexes by 64-bit key, a depth or a pair of a symbol and a depth, the depth in the low 32 bits: clips match their
// children to a frame's records and items through it, in time linear in both, whatever depths and symbols the movie
// chooses. A depth a movie holds (0 to 65,535) is its own bucket: no choice of them makes two share one, as a fixed
// hash would let them. Any other depth, which only code gives a child, is spread over the buckets by a hash seeded
// at random in each thread: no choice of depths made without knowing the seed crowds a bucket but by chance. Keys that
// share a bucket are chained in it: the pairs of one depth (a clip holds one a depth, unless code moves children
// together) and the depths that land there by chance.
//
// The buckets of all 65,536 depths make one table, empty between uses and handed from index to index of a thread, so
// that an index touches only the buckets of its own keys. An index for no keys takes no table; an index gives its
// table back when it goes, and a pass gives back its indexes before it calls into another clip, so a thread keeps
// only the few tables that one pass uses at once.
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

    // The keys this thread's indexes have compared so far: their work, which no choice of keys makes grow faster than
    // the lookups.
    static uint64_t probes();
    // Pins the seed of the indexes this thread makes from now on, which is otherwise drawn at random: for runs that
    // must repeat. An index keeps the seed it was made or reset with.
    static void pinSeed(uint64_t seed);

private:
    struct Entry
    {
        uint64_t key = 0;
        int32_t index = -1;
        // The next entry of the bucket, or -1.
        int32_t next = -1;
    };
    struct Table
    {
        // The first entry of each bucket, or -1.
        std::vector<int32_t> heads;
        std::vector<Entry> entries;
        // What spreads the depths past 16 bits over the buckets.
        uint64_t seed = 0;
    };

    // A spare table, or a new one.
    static Table takeTable();
    // Empties the buckets the entries took and gives the table back.
    void giveBack();

    // The tables given back, for the next indexes: as many as the passes over a frame use at once.
    static thread_local std::vector<Table> sSpareTables;
    static thread_local uint64_t sProbes;
    static thread_local uint64_t sSeed;

    Table mTable;
};

} // namespace extraSwf::display
