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
// Only the clip changes its children and their depths, and it counts each change: the match is made anew at the first
// question after the count has moved (the clip's playback since the match), and otherwise each answer takes constant
// time.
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
    // Whether the clip's children are as matched.
    bool current() const;

    // One key for a symbol and depth pair, its low 32 bits the depth, by which KeyIndex buckets it.
    static uint64_t key(int32_t symbol, int32_t depth);

private:
    // Up to this many children a search through them is quicker than a match.
    static constexpr std::size_t kSearched = 8;

    // Notes the clip's count of changes, and indexes the children when there are more than kSearched.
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
    uint64_t mMatchedChanges = 0;
};

} // namespace extraSwf::display
