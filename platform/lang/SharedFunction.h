#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace lang
{

template <class Signature> class SharedFunction;

// What a function of the signature Result(Args...) may hold: anything so callable, but a Function itself.
template <class Callable, class Function, class Result, class... Args>
concept TargetOf = !std::is_same_v<std::decay_t<Callable>, Function> &&
                   std::is_invocable_r_v<Result, std::decay_t<Callable>&, Args...>;

// A function whose copies share one target. A call through any copy runs that target, so what a stateful callable
// changes in itself is there at the next call; and a copy taken for a call keeps the target alive while the original is
// cleared or replaced, so a callback may reassign the field that holds it while it runs.
template <class Result, class... Args> class SharedFunction<Result(Args...)>
{
public:
    SharedFunction() = default;
    SharedFunction(std::nullptr_t) {}

    template <TargetOf<SharedFunction, Result, Args...> Callable>
    SharedFunction(Callable&& callable)
        : target(std::make_shared<std::function<Result(Args...)>>(std::forward<Callable>(callable)))
    {
    }

    explicit operator bool() const { return target && *target; }

    // Throws std::bad_function_call when empty, as std::function does.
    Result operator()(Args... args) const
    {
        if (!target)
        {
            throw std::bad_function_call();
        }
        return (*target)(std::forward<Args>(args)...);
    }

private:
    std::shared_ptr<std::function<Result(Args...)>> target;
};

} // namespace lang
