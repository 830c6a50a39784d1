#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lang
{

// A growable array with the runtime's forgiving indexing: reads past the end or at a negative index
// yield a value-initialised element (0, false or null); a write past the end extends the array, the new
// elements value-initialised; a write at a negative index changes nothing.
template <class T>
class Array
{
public:
    Array() = default;
    Array(std::initializer_list<T> values) : mItems(values) {}

    int32_t length() const { return static_cast<int32_t>(mItems.size()); }
    bool empty() const { return mItems.empty(); }

    T get(int64_t index) const
    {
        if (index < 0 || index >= static_cast<int64_t>(mItems.size()))
        {
            return T{};
        }
        return mItems[static_cast<std::size_t>(index)];
    }

    void set(int64_t index, T value)
    {
        if (index < 0)
        {
            return;
        }
        auto position = static_cast<std::size_t>(index);
        if (position >= mItems.size())
        {
            mItems.resize(position + 1);
        }
        mItems[position] = std::move(value);
    }

    void push(T value) { mItems.push_back(std::move(value)); }
    void clear() { mItems.clear(); }

    std::vector<T>& items() { return mItems; }
    const std::vector<T>& items() const { return mItems; }

    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

private:
    std::vector<T> mItems;
};

} // namespace lang
