#pragma once

#include "extraSwf/swfDecoder/Frame.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace extraSwf::display
{

class Sprite;

// Matches a clip's children to the items of one of its frames: an item that places a clip draws the first child of
// that symbol at that depth, as a search through the children in their order finds it. The match costs time linear
// in the children and the items, whatever their depths and symbols, and is made before the pass calls into any
// child, so that it holds no index while they make theirs.
//
// It reads the clip's live children, which a button's callback may change while the clip draws: they are matched
// anew after a callback has run, after the clip has changed them, when they have grown, shrunk or moved, and when the
// child found is no longer of the item's symbol and depth. While nothing changes, each answer takes constant time.
class ChildLookup
{
public:
    // The frame outlives the lookup, as a frame of the clip's symbol does.
    ChildLookup(const Sprite& clip, const swfDecoder::Frame& frame);

    // The child that the frame's item draws, or null.
    std::shared_ptr<Sprite> find(std::size_t item);
    // The item of the frame that draws children[child], or -1: the first of its symbol and depth, when no child before
    // it has them. Asked while current().
    int32_t itemOf(std::size_t child) const;
    // Whether the clip's children are as matched, as far as the clip, its callbacks and its children's buffer tell.
    bool current() const;
    const swfDecoder::Frame& frame() const { return mFrame; }

    // Called after code from outside playback has run in a pass (a button's callback): it may have changed the
    // children of any clip.
    static void childrenMayHaveChanged();
    // One key for a symbol and depth pair, its low 16 bits those of the depth.
    static uint64_t key(int32_t symbol, int32_t depth);

private:
    // Up to this many children a search through them is quicker than a match.
    static constexpr std::size_t kSearched = 8;

    // Notes the children as they are, and indexes them when there are more than kSearched.
    void match();
    void index();

    const Sprite& mClip;
    const swfDecoder::Frame& mFrame;
    // Up to kSearched children, each answer is a search.
    bool mSearched = true;
    // Index of the child each item draws, or -1.
    std::vector<int32_t> mChildOfItem;
    // Index of the item that draws each child, or -1.
    std::vector<int32_t> mItemOfChild;
    // The children as matched.
    const std::shared_ptr<Sprite>* mMatchedData = nullptr;
    std::size_t mMatchedSize = 0;
    uint64_t mMatchedChanges = 0;
    uint64_t mMatchedCallbacks = 0;

    static thread_local uint64_t sCallbacks;
};

} // namespace extraSwf::display
