#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace extraSwf::swfDecoder
{

// What one movie may cost to import. Repeated tags compress to almost nothing, so a file of a few kilobytes
// can unpack into millions of frames, placements or curve points; each cost therefore has an allowance, granted
// once per started 64 KiB of the file: real movies, whose content grows with their size, import whatever
// their size, while a small file is stopped early, with an error naming the limit it passed.
class ImportBudget
{
public:
    enum class Cost
    {
        // Tags read, those inside clips included.
        Tags,
        // Instances over all committed frames of all timelines: every frame is a full snapshot.
        PlacedInstances,
        // Instances and child-clip entries that placements of characters and removals move or search, and the
        // hit-area ids searched for each shape.
        DisplayListWork,
        // Points that the shapes' edges and curves flatten to, before simplification.
        FlattenedPoints,
        // Points left after simplification, which become triangles and stroke quads.
        MeshPoints,
        // Edges of a fill that cross: the tessellator splits them at some microseconds each.
        EdgeCrossings,
        // Edges the tessellator's sweep steps over in fills (kit::EdgeCrossings).
        SweepSteps,
        // Bytes that the import's containers allocate (ImportAllocator): tags, records, styles, strings,
        // timelines and meshes. Freed bytes are not given back, so the count bounds the peak and the copying.
        Memory,
        // Vertices of the meshes a bake merges, one mesh a frame of every clip: frames × their shapes' vertices.
        BakedVertices,
        // Pieces the bake walks to merge them, empty ones included: frames × their shapes' pieces.
        BakedPieces,
        // What making one clip builds (ClipExpansion): counted for each clip on its own, not summed over the file.
        ExpandedInstances,
    };

    static constexpr std::size_t bytesPerGrant = 64 * 1024;
    // Per grant, chosen so that a file of 64 KiB imports or is refused within a quarter of a second in a
    // normal build (2 s with the sanitizers): tags: the game's densest movie holds 7,000 per 64 KiB;
    // instances: 16 bytes each per frame; display-list work: some milliseconds a million; flattened points:
    // the game's densest movie flattens to 880,000 per 64 KiB, a 3,000-shape movie of 400 KB to 2.9 million;
    // mesh points: the tessellation costs about a microsecond each, a stroke quad some 250 bytes, the
    // 3,000-shape movie keeps 310,000; crossings: authoring tools draw fills whose edges never cross; sweep steps:
    // the tessellator takes up to 20 ns a step, 400 dots in one fill take 350,000.
    // Memory: the game's movies allocate at most 1.5 MB per 64 KiB, the 3,000-shape movie 8 MB; a tag is
    // some 400 bytes, so the tags' allowance passes first. Baked vertices: some 80 bytes each with their
    // indices, on the CPU and in the driver. Baked pieces: walking one takes some 8 ns, so that the allowance
    // takes about as long as the vertices' (some 170 ns a vertex with its buffers); a piece of a triangle or a
    // quad holds 3 vertices or more, so a shape reaches it long after its vertices, unless its pieces are empty.
    // Expanded instances: as many as a flat frame of the file could place within its tags' allowance; the game's
    // movies expand to at most 41.
    static constexpr int64_t allowances[] = {32 * 1024,   512 * 1024,       8 * 1024 * 1024,  1024 * 1024,
                                             128 * 1024,  16 * 1024,        16 * 1024 * 1024, 64 * 1024 * 1024,
                                             1024 * 1024, 16 * 1024 * 1024, 32 * 1024};

    explicit ImportBudget(std::size_t fileSize);

    // Raises an error naming the cost and its limit when the total would pass the allowance.
    void spend(Cost cost, int64_t amount);
    // The same error, after what, when one amount alone passes the allowance: a cost of one part of the movie.
    void check(Cost cost, int64_t amount, std::string_view what) const;
    int64_t limit(Cost cost) const;
    // What the cost counts, as the errors name it.
    static const char* nameOf(Cost cost);
    int64_t spent(Cost cost) const { return mSpent[static_cast<std::size_t>(cost)]; }
    int64_t remaining(Cost cost) const { return limit(cost) - spent(cost); }

    // While it lives, what this thread's import containers allocate is spent on the budget as Memory; the
    // one made last counts, until it ends.
    class Charging
    {
    public:
        explicit Charging(ImportBudget& budget);
        ~Charging();
        Charging(const Charging&) = delete;
        Charging& operator=(const Charging&) = delete;

    private:
        ImportBudget* mPrevious;
    };
    // Spends bytes as Memory on the budget of this thread's Charging, if there is one.
    static void spendMemory(std::size_t bytes);
    // The Memory this thread's import may still spend; unbounded outside an import.
    static std::size_t memoryLeft();

private:
    [[noreturn]] void refuse(Cost cost, std::string_view what) const;

    std::size_t mFileSize;
    int64_t mGrants;
    int64_t mSpent[std::size(allowances)] = {};
};

} // namespace extraSwf::swfDecoder
