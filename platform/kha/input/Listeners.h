#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kha::input
{

// The listeners of one device event. Each registration gets a token that removes exactly it. A listener
// may add or remove listeners while it runs: a call reaches the listeners registered when it began.
template <class... Args> class Listeners
{
public:
    using Function = std::function<void(Args...)>;

    // Null functions are not registered; they still use up a token, so a token is never reused.
    int64_t add(int64_t token, Function listener)
    {
        if (listener)
        {
            mEntries.emplace_back(token, std::move(listener));
        }
        return token;
    }

    void remove(int64_t token)
    {
        std::erase_if(mEntries, [token](const auto& entry) { return entry.first == token; });
    }

    void call(Args... args) const
    {
        auto entries = mEntries;
        for (const auto& entry : entries)
        {
            entry.second(args...);
        }
    }

    bool empty() const { return mEntries.empty(); }

private:
    std::vector<std::pair<int64_t, Function>> mEntries;
};

} // namespace kha::input
