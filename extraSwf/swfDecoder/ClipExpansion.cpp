#include "extraSwf/swfDecoder/ClipExpansion.h"

#include "extraSwf/swfDecoder/SwfImporter.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <algorithm>

namespace extraSwf::swfDecoder
{

namespace
{

// Names of a cycle's path beyond which the middle is left out.
constexpr std::size_t kNamedPath = 8;

} // namespace

ClipExpansion::ClipExpansion(const SwfImporter& importer) : mImporter(importer)
{
    for (const auto& sprite : importer.sprites)
    {
        mTimelines[sprite->id] = sprite.get();
    }
    for (const auto& sprite : importer.sprites)
    {
        if (mTimelines.at(sprite->id) != sprite.get())
        {
            continue;
        }
        const Count& count = countOf(sprite->id);
        mDeepestNesting = std::max(mDeepestNesting, count.nesting);
        mLargestExpansion = std::max(mLargestExpansion, count.instances);
    }
}

int64_t ClipExpansion::instancesOf(int32_t id) const
{
    return mTimelines.contains(id) ? mCounts.at(id).instances : 0;
}

const ClipExpansion::Count& ClipExpansion::countOf(int32_t id)
{
    // A reference into the map stays valid while counting the children adds entries.
    Count& count = mCounts[id];
    if (count.open)
    {
        const auto first = std::find(mPath.begin(), mPath.end(), id);
        throw lang::Error(lang::cat("SWF import stopped: ", nameOf(id), " contains itself: ",
                                    pathFrom(static_cast<std::size_t>(first - mPath.begin())), " > ", nameOf(id)));
    }
    if (count.instances > 0)
    {
        return count;
    }
    // Deeper, the outermost clip nests too deep whatever lies below: counting stops within the bound.
    if (mPath.size() == maxNesting)
    {
        refuseNesting(mPath.front());
    }
    const auto timeline = mTimelines.find(id);
    if (timeline == mTimelines.end())
    {
        // Playback refuses to make it, with an error naming the movie and the id.
        count = {1, 1, 1, false};
        return count;
    }
    mPath.push_back(id);
    count.open = true;
    countTimeline(*timeline->second, count);
    count.open = false;
    mPath.pop_back();
    if (count.nesting > maxNesting)
    {
        refuseNesting(id);
    }
    return count;
}

void ClipExpansion::refuseNesting(int32_t id) const
{
    throw lang::Error(
        lang::cat("SWF import stopped: ", nameOf(id), " holds clips nested more than ", maxNesting, " deep"));
}

void ClipExpansion::countTimeline(const Sprite& timeline, Count& count)
{
    int32_t deepestChild = 0;
    int64_t largestSize = 0;
    int64_t largestFrame = 0;
    // Made anew as the clip plays: each later frame's additions, then the children of frame 0 that the loop back to
    // it does not keep. A button switching between its first two frames makes no more: frame 1's new children are
    // its additions, and a child of frame 0 that frame 1 drops is either an addition of a later frame or missing
    // from the last one, so remade by the loop.
    int64_t remade = 0;
    for (std::size_t f = 0; f < timeline.frames.size(); ++f)
    {
        const Frame& frame = *timeline.frames[f];
        int64_t size = 0;
        int64_t shown = 0;
        add(size, static_cast<int64_t>(frame.shapeProxys.size()));
        add(shown, size);
        for (const auto& entry : frame.currentMovieClips)
        {
            const Count& child = countOf(entry->id);
            deepestChild = std::max(deepestChild, child.nesting);
            add(size, child.size);
            add(shown, child.instances);
        }
        // Made as the clip plays into this frame; the constructor makes frame 0 from its present clips.
        for (const auto& entry : frame.movieclipAdded)
        {
            const Count& child = countOf(entry->id);
            deepestChild = std::max(deepestChild, child.nesting);
            add(remade, f > 0 ? child.size : 0);
        }
        largestSize = std::max(largestSize, size);
        largestFrame = std::max(largestFrame, shown);
    }
    if (!timeline.frames.empty())
    {
        add(remade, madeAnew(*timeline.frames.back(), *timeline.frames.front()));
    }
    count.nesting = 1 + deepestChild;
    count.size = 1 + largestSize;
    int64_t instances = 1;
    add(instances, largestFrame);
    add(instances, remade);
    count.instances = instances;
}

int64_t ClipExpansion::madeAnew(const Frame& from, const Frame& to)
{
    // A rebuild keeps a child whose depth and symbol the new frame places again.
    ImportVector<std::pair<int32_t, int32_t>> kept;
    kept.reserve(from.currentMovieClips.size());
    for (const auto& entry : from.currentMovieClips)
    {
        kept.emplace_back(entry->depth, entry->id);
    }
    std::sort(kept.begin(), kept.end());
    int64_t made = 0;
    for (const auto& entry : to.currentMovieClips)
    {
        if (!std::binary_search(kept.begin(), kept.end(), std::pair(entry->depth, entry->id)))
        {
            add(made, countOf(entry->id).size);
        }
    }
    return made;
}

void ClipExpansion::add(int64_t& total, int64_t amount) const
{
    // Both are within the allowance, so the sum cannot overflow.
    total += amount;
    mImporter.budget().check(ImportBudget::Cost::ExpandedInstances, total, nameOf(mPath.back()));
}

std::string ClipExpansion::nameOf(int32_t id) const
{
    if (id == -1)
    {
        return "the main timeline";
    }
    return lang::cat(mImporter.isButton(id) ? "button " : "clip ", id);
}

std::string ClipExpansion::pathFrom(std::size_t first) const
{
    std::string path;
    const std::size_t length = mPath.size() - first;
    for (std::size_t k = first; k < mPath.size(); ++k)
    {
        const std::size_t fromEnd = mPath.size() - k;
        if (length > kNamedPath && k - first >= kNamedPath / 2 && fromEnd > kNamedPath / 2)
        {
            if (k - first == kNamedPath / 2)
            {
                path += " > …";
            }
            continue;
        }
        path += (k == first ? "" : " > ") + nameOf(mPath[k]);
    }
    return path;
}

} // namespace extraSwf::swfDecoder
