#pragma once

#include "extraSwf/swfDecoder/ImportBudget.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace extraSwf::swfDecoder
{

// The allocator of everything an import builds from the file's bytes: whatever such a container holds,
// listed anywhere or not, its bytes are spent on the budget of the import in progress on this thread
// (ImportBudget::Charging) before they are allocated, so a file cannot take more memory than its size allows.
// Outside an import it allocates as std::allocator does.
template <class T> class ImportAllocator
{
public:
    using value_type = T;

    ImportAllocator() = default;
    template <class U> ImportAllocator(const ImportAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        ImportBudget::spendMemory(count > SIZE_MAX / sizeof(T) ? SIZE_MAX : count * sizeof(T));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* block, std::size_t count) noexcept { std::allocator<T>().deallocate(block, count); }

    template <class U> bool operator==(const ImportAllocator<U>&) const noexcept { return true; }
};

template <class T> using ImportVector = std::vector<T, ImportAllocator<T>>;
using ImportString = std::basic_string<char, std::char_traits<char>, ImportAllocator<char>>;

// make_shared through the import's allocator.
template <class T, class... Args> std::shared_ptr<T> makeImported(Args&&... args)
{
    return std::allocate_shared<T>(ImportAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace extraSwf::swfDecoder
