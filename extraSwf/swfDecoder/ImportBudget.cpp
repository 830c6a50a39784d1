/*
 * Tracks each cost of one import against an allowance scaled by the file's size, and sends
 * allocator charges to whichever budget a Charging object has set for this thread. spend adds to a
 * total and throws once the total would pass its limit, while check tests one amount without
 * recording it; both throw through refuse, naming the cost and its limit. Each Charging saves the
 * pointer it replaces and restores it when it ends, so the one made last is charged.
 */
#include "extraSwf/swfDecoder/ImportBudget.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace extraSwf::swfDecoder
{

namespace
{

const char* const costNames[] = {"tags",
                                 "placed instances over all frames",
                                 "display-list work",
                                 "flattened curve points",
                                 "points of the meshes",
                                 "crossing edges in fills",
                                 "steps of the tessellator in fills",
                                 "bytes of memory",
                                 "vertices of baked frames",
                                 "pieces of baked frames",
                                 "instances that making one clip builds"};

static_assert(std::size(costNames) == std::size(ImportBudget::allowances), "a name and an allowance for every cost");

thread_local ImportBudget* charged = nullptr;

} // namespace

// Grants round up: a file of 65,537 bytes gets 2, and an empty file still gets 1.
ImportBudget::ImportBudget(std::size_t fileSize)
    : mFileSize(fileSize),
      mGrants(std::max<int64_t>(1, static_cast<int64_t>((fileSize + bytesPerGrant - 1) / bytesPerGrant)))
{
}

const char* ImportBudget::nameOf(Cost cost)
{
    return costNames[static_cast<std::size_t>(cost)];
}

int64_t ImportBudget::limit(Cost cost) const
{
    return allowances[static_cast<std::size_t>(cost)] * mGrants;
}

ImportBudget::Charging::Charging(ImportBudget& budget) : mPrevious(charged)
{
    charged = &budget;
}

ImportBudget::Charging::~Charging()
{
    charged = mPrevious;
}

void ImportBudget::spendMemory(std::size_t bytes)
{
    if (charged != nullptr)
    {
        // Sizes beyond INT64_MAX are clamped so that the cast stays positive; spend then refuses
        // them.
        charged->spend(Cost::Memory, static_cast<int64_t>(std::min<std::size_t>(bytes, INT64_MAX)));
    }
}

std::size_t ImportBudget::memoryLeft()
{
    return charged != nullptr ? static_cast<std::size_t>(std::max<int64_t>(charged->remaining(Cost::Memory), 0))
                              : SIZE_MAX;
}

void ImportBudget::spend(Cost cost, int64_t amount)
{
    int64_t& total = mSpent[static_cast<std::size_t>(cost)];
    // Compared as limit minus total, not total plus amount, so a huge amount cannot overflow the
    // sum.
    if (amount > limit(cost) - total)
    {
        refuse(cost, "");
    }
    total += amount;
}

void ImportBudget::check(Cost cost, int64_t amount, std::string_view what) const
{
    if (amount > limit(cost))
    {
        refuse(cost, lang::cat(what, ": "));
    }
}

void ImportBudget::refuse(Cost cost, std::string_view what) const
{
    throw lang::Error(lang::cat("SWF import stopped: ", what, "more than ", limit(cost), " ", nameOf(cost),
                                ", the limit for a file of ", static_cast<int64_t>(mFileSize), " bytes"));
}

} // namespace extraSwf::swfDecoder
