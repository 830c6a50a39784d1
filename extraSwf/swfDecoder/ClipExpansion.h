#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace extraSwf::swfDecoder
{

class SwfImporter;

// What making each timeline of a movie as a clip builds, counted on the decoded timelines before any clip is
// made, so that the import refuses what playback could not make. A clip's constructor makes the child clips of
// its frame 0 at once, and each of them makes its own: a clip that contains itself recurses without end, a
// long chain of clips overflows the stack, and clips that each place the one before twice double at each level.
//
// A clip's size is the clip itself, the items of its largest frame and the sizes of the child clips there: what
// making it builds, at its largest. Its expanded instances count its child clips by their own expanded instances
// instead, and then add the size of every child clip that a change of frame makes anew: a frame's additions as
// the clip plays and the children of frame 0 that the loop back to it does not keep, at least what a button makes
// switching between its first two frames. This bounds the clips and items that playing the clip holds and makes
// in one update, and so the work of that update, which is linear in the children and items it handles (a clip
// matches them by depth through tables). Each timeline is counted once, so the counting itself is linear in the
// timelines and the child-clip entries of their frames. A timeline is found by id as the registry finds it: of
// two with one id, the later.
class ClipExpansion
{
public:
    // Levels of clips that no authored movie comes near (the game's movies nest 4 deep); the clip made counts as
    // the first. Making a clip walks its tree once for each level above an instance, so this also bounds that.
    static constexpr int32_t maxNesting = 64;

    // Raises the import's error naming the clips of a cycle of placements, the clip that holds clips nested
    // deeper than maxNesting, or the clip whose expanded instances pass the allowance of the importer's budget.
    explicit ClipExpansion(const SwfImporter& importer);

    // Over every timeline.
    int32_t deepestNesting() const { return mDeepestNesting; }
    int64_t largestExpansion() const { return mLargestExpansion; }
    // The expanded instances of the timeline with this id; 0 for an id without one.
    int64_t instancesOf(int32_t id) const;

private:
    struct Count
    {
        int32_t nesting = 0;
        int64_t size = 0;
        int64_t instances = 0;
        // On the path of clips being counted: met again, it contains itself.
        bool open = false;
    };

    const Count& countOf(int32_t id);
    void countTimeline(const Sprite& timeline, Count& count);
    // The size of the children of frame to that a rebuild coming from frame from does not keep.
    int64_t madeAnew(const Frame& from, const Frame& to);
    // Adds amount to total, refusing the clip on top of the path once it passes the allowance.
    void add(int64_t& total, int64_t amount) const;
    [[noreturn]] void refuseNesting(int32_t id) const;
    std::string nameOf(int32_t id) const;
    std::string pathFrom(std::size_t first) const;

    const SwfImporter& mImporter;
    std::unordered_map<int32_t, const Sprite*, std::hash<int32_t>, std::equal_to<>,
                       ImportAllocator<std::pair<const int32_t, const Sprite*>>>
        mTimelines;
    std::unordered_map<int32_t, Count, std::hash<int32_t>, std::equal_to<>,
                       ImportAllocator<std::pair<const int32_t, Count>>>
        mCounts;
    // The ids of the clips being counted, outermost first.
    ImportVector<int32_t> mPath;
    int32_t mDeepestNesting = 0;
    int64_t mLargestExpansion = 0;
};

} // namespace extraSwf::swfDecoder
