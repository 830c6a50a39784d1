#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace lang
{

template <class Signature> class Callback;

// What a function of the signature Result(Args...) may hold: anything so callable, but a Function itself.
template <class Callable, class Function, class Result, class... Args>
concept TargetOf = !std::is_same_v<std::decay_t<Callable>, Function> &&
                   std::is_invocable_r_v<Result, std::decay_t<Callable>&, Args...>;

// A function that its own call may clear or replace. callThroughCopy runs a copy, which lives until the call returns
// whatever the call does to this function, and then puts the copy in its place unless the call assigned this
// function: what a stateful callable changes in itself is there at the next call. Every assignment is counted to
// tell.
template <class... Args> class Callback<void(Args...)>
{
public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <TargetOf<Callback, void, Args...> Callable>
    Callback(Callable&& callable) : function(std::forward<Callable>(callable))
    {
    }
    Callback(const Callback&) = default;
    Callback(Callback&&) noexcept = default;
    ~Callback() = default;

    Callback& operator=(const Callback& other) { return assign(other.function); }
    Callback& operator=(Callback&& other) noexcept { return assign(std::move(other.function)); }
    Callback& operator=(std::nullptr_t) { return assign(nullptr); }
    template <TargetOf<Callback, void, Args...> Callable> Callback& operator=(Callable&& callable)
    {
        return assign(std::forward<Callable>(callable));
    }

    explicit operator bool() const { return static_cast<bool>(function); }

    // Calls the function in place; throws std::bad_function_call when it is empty.
    void operator()(Args... args) const { function(std::forward<Args>(args)...); }

    void callThroughCopy(Args... args)
    {
        std::function<void(Args...)> copy = function;
        const uint64_t before = assignments;
        copy(std::forward<Args>(args)...);
        if (assignments == before)
        {
            function = std::move(copy);
        }
    }

private:
    template <class Value> Callback& assign(Value&& value)
    {
        function = std::forward<Value>(value);
        ++assignments;
        return *this;
    }

    std::function<void(Args...)> function;
    uint64_t assignments = 0;
};

} // namespace lang
