#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace lang
{

template <class Signature> class Callback;

// What a function of the signature Result(Args...) may hold: anything so callable, but a Function itself.
template <class Callable, class Function, class Result, class... Args>
concept TargetOf = !std::is_same_v<std::decay_t<Callable>, Function> &&
                   std::is_invocable_r_v<Result, std::decay_t<Callable>&, Args...>;

// A function that its own call may clear, replace or move away. A call runs the stored target in place, so what a
// stateful callable changes in itself is there at once, also after a throw; the call holds the target until it
// returns, so whatever the call does to this function meanwhile wins and the running target still lives.
//
// Otherwise it is a value as std::function is: a copy holds a target of its own, and a move leaves the source empty.
template <class... Args> class Callback<void(Args...)>
{
    using Function = std::function<void(Args...)>;

public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <TargetOf<Callback, void, Args...> Callable>
    Callback(Callable&& callable) : target(std::make_shared<Function>(std::forward<Callable>(callable)))
    {
    }
    Callback(const Callback& other) : target(other.target ? std::make_shared<Function>(*other.target) : nullptr) {}
    Callback(Callback&&) noexcept = default;
    ~Callback() = default;

    Callback& operator=(const Callback& other) { return *this = Callback(other); }
    Callback& operator=(Callback&&) noexcept = default;
    Callback& operator=(std::nullptr_t)
    {
        target.reset();
        return *this;
    }
    template <TargetOf<Callback, void, Args...> Callable> Callback& operator=(Callable&& callable)
    {
        target = std::make_shared<Function>(std::forward<Callable>(callable));
        return *this;
    }

    explicit operator bool() const { return target && *target; }

    // Throws std::bad_function_call when empty.
    void operator()(Args... args) const
    {
        if (!target)
        {
            throw std::bad_function_call();
        }
        const std::shared_ptr<Function> running = target;
        (*running)(std::forward<Args>(args)...);
    }

private:
    std::shared_ptr<Function> target;
};

} // namespace lang
