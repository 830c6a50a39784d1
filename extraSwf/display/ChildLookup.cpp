#include "extraSwf/display/ChildLookup.h"

#include "extraSwf/display/Sprite.h"

namespace extraSwf::display
{

namespace
{

bool holds(const Sprite& child, int32_t symbol, int32_t depth)
{
    return child.baseSprite->id == symbol && child.depth == depth;
}

} // namespace

ChildLookup::ChildLookup(const std::vector<std::shared_ptr<Sprite>>& children) : mChildren(children), mFirst(0)
{
    index();
}

void ChildLookup::index()
{
    mIndexedData = mChildren.data();
    mIndexedSize = mChildren.size();
    mFirst.reset(mIndexedSize > kSearched ? mIndexedSize : 0);
    if (mIndexedSize <= kSearched)
    {
        return;
    }
    for (std::size_t k = 0; k < mIndexedSize; ++k)
    {
        mFirst.emplace(key(mChildren[k]->baseSprite->id, mChildren[k]->depth), static_cast<int32_t>(k));
    }
}

std::shared_ptr<Sprite> ChildLookup::find(int32_t symbol, int32_t depth)
{
    if (mChildren.data() != mIndexedData || mChildren.size() != mIndexedSize)
    {
        index();
    }
    if (mIndexedSize <= kSearched)
    {
        return search(mChildren, symbol, depth);
    }
    int32_t k = mFirst.find(key(symbol, depth));
    if (k >= 0 && !holds(*mChildren[static_cast<std::size_t>(k)], symbol, depth))
    {
        // Replaced in place.
        index();
        k = mFirst.find(key(symbol, depth));
    }
    return k < 0 ? nullptr : mChildren[static_cast<std::size_t>(k)];
}

std::shared_ptr<Sprite> ChildLookup::search(const std::vector<std::shared_ptr<Sprite>>& children, int32_t symbol,
                                            int32_t depth)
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

uint64_t ChildLookup::key(int32_t symbol, int32_t depth)
{
    return (uint64_t{static_cast<uint32_t>(symbol)} << 32) | static_cast<uint32_t>(depth);
}

} // namespace extraSwf::display
