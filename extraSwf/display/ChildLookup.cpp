/*
 * Matches a frame's placement items to a clip's child sprites by symbol id and depth, in both
 * directions. Small child lists are scanned at each query; larger ones get two tables built once
 * through a KeyIndex. The clip's childrenChanges count is remembered: find redoes the match when
 * it has moved, while itemOf only asserts that it has not.
 */
#include "extraSwf/display/ChildLookup.h"

#include "extraSwf/display/KeyIndex.h"
#include "extraSwf/display/Sprite.h"

#include <cassert>

namespace extraSwf::display
{

namespace
{

bool holds(const Sprite& child, int32_t symbol, int32_t depth)
{
    return child.baseSprite->id == symbol && child.depth == depth;
}

// The first child of this symbol at this depth, by a search through the children.
std::shared_ptr<Sprite> search(const std::vector<std::shared_ptr<Sprite>>& children, int32_t symbol, int32_t depth)
{
    for (const auto& child : children)
    {
        if (holds(*child, symbol, depth))
        {
            return child;
        }
    }
    return nullptr;
}

} // namespace

ChildLookup::ChildLookup(const Sprite& clip, const swfDecoder::Frame& frame) : mClip(clip), mFrame(frame)
{
    match();
}

void ChildLookup::match()
{
    mMatchedChanges = mClip.childrenChanges();
    // With kSearched children or fewer no tables are built, and find and itemOf scan instead.
    mSearched = mClip.children.size() <= kSearched;
    if (!mSearched)
    {
        index();
    }
}

void ChildLookup::index()
{
    const auto& children = mClip.children;
    const auto& items = mFrame.shapeProxys;
    // -1 marks an item that places no child, or a child that no item places.
    mChildOfItem.assign(items.size(), -1);
    mItemOfChild.assign(children.size(), -1);
    KeyIndex firstOfPair(children.size());
    for (std::size_t k = 0; k < children.size(); ++k)
    {
        firstOfPair.emplace(key(children[k]->baseSprite->id, children[k]->depth), static_cast<int32_t>(k));
    }
    for (std::size_t k = 0; k < items.size(); ++k)
    {
        if (!items[k]->placesClip())
        {
            continue;
        }
        const int32_t at = firstOfPair.find(key(items[k]->id, items[k]->depth));
        mChildOfItem[k] = at;
        // A child placed by several items keeps the first of them, as the scanning path of itemOf
        // does.
        if (at >= 0 && mItemOfChild[static_cast<std::size_t>(at)] < 0)
        {
            mItemOfChild[static_cast<std::size_t>(at)] = static_cast<int32_t>(k);
        }
    }
}

bool ChildLookup::current() const
{
    return mClip.childrenChanges() == mMatchedChanges;
}

std::shared_ptr<Sprite> ChildLookup::find(std::size_t item)
{
    assert(item < mFrame.shapeProxys.size());
    if (!current())
    {
        match();
    }
    const auto& children = mClip.children;
    if (mSearched)
    {
        const swfDecoder::PlaceDisplay& placed = *mFrame.shapeProxys[item];
        return search(children, placed.id, placed.depth);
    }
    const int32_t at = mChildOfItem[item];
    return at < 0 ? nullptr : children[static_cast<std::size_t>(at)];
}

int32_t ChildLookup::itemOf(std::size_t child) const
{
    assert(current() && child < mClip.children.size());
    if (!mSearched)
    {
        return mItemOfChild[child];
    }
    const auto& children = mClip.children;
    const Sprite& asked = *children[child];
    // A child behind an earlier child with the same symbol and depth is one that find never
    // returns, so it maps to no item.
    if (search(children, asked.baseSprite->id, asked.depth).get() != &asked)
    {
        return -1;
    }
    const auto& items = mFrame.shapeProxys;
    for (std::size_t k = 0; k < items.size(); ++k)
    {
        if (items[k]->placesClip() && holds(asked, items[k]->id, items[k]->depth))
        {
            return static_cast<int32_t>(k);
        }
    }
    return -1;
}

uint64_t ChildLookup::key(int32_t symbol, int32_t depth)
{
    // The symbol goes in the high 32 bits and the depth in the low 32, each by its bit pattern:
    // symbol 3 at depth 5 gives 0x0000000300000005, and a negative id fills the high half with its
    // two's-complement bits.
    return (uint64_t{static_cast<uint32_t>(symbol)} << 32) | static_cast<uint32_t>(depth);
}

} // namespace extraSwf::display
