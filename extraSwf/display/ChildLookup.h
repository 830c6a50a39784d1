#pragma once

#include "extraSwf/display/KeyIndex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace extraSwf::display
{

class Sprite;

// Finds a clip's children by symbol and depth for one pass over its frame, in time linear in the children and
// the items: of several children with one symbol and depth, the first, as a search through the children in
// their order finds it. It reads the clip's live children, which a button's callback may change while the clip
// draws: when they have grown, shrunk or moved, or the child found is no longer of that symbol and depth, they are
// indexed anew.
class ChildLookup
{
public:
    explicit ChildLookup(const std::vector<std::shared_ptr<Sprite>>& children);

    // The first child of this symbol at this depth, or null.
    std::shared_ptr<Sprite> find(int32_t symbol, int32_t depth);
    // The same by a search through the children, for a single question.
    static std::shared_ptr<Sprite> search(const std::vector<std::shared_ptr<Sprite>>& children, int32_t symbol,
                                          int32_t depth);
    // One key for a symbol and depth pair.
    static uint64_t key(int32_t symbol, int32_t depth);

private:
    // Up to this many children a search through them is quicker than a table.
    static constexpr std::size_t kSearched = 8;

    void index();

    const std::vector<std::shared_ptr<Sprite>>& mChildren;
    KeyIndex mFirst;
    // The children as they were indexed.
    const std::shared_ptr<Sprite>* mIndexedData = nullptr;
    std::size_t mIndexedSize = 0;
};

} // namespace extraSwf::display
