#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <type_traits>
#include <utility>

namespace kit
{

// Puts a watcher in front of one GL function while it lives: libepoxy calls GL through writable function
// pointers (epoxy_glReadPixels for glReadPixels), and the hook takes the pointer's place. The watcher sees each
// call's arguments before GL does, so it can ask GL for the state the call finds. One hook per function at a time.
template <auto& slot, typename Pointer = std::remove_reference_t<decltype(slot)>> class GlHook;

template <auto& slot, typename... Args> class GlHook<slot, void (*)(Args...)>
{
public:
    using Watcher = std::function<void(Args...)>;

    explicit GlHook(Watcher watcher)
    {
        sWatcher = std::move(watcher);
        sOriginal = slot;
        slot = &call;
    }
    ~GlHook()
    {
        slot = sOriginal;
        sWatcher = nullptr;
    }
    GlHook(const GlHook&) = delete;
    GlHook& operator=(const GlHook&) = delete;

private:
    static void call(Args... args)
    {
        sWatcher(args...);
        // libepoxy's pointer starts at a resolver, which puts the driver's function in the slot when it finds
        // itself there, then calls the slot: it gets the slot back for the call.
        slot = sOriginal;
        slot(args...);
        sOriginal = slot;
        slot = &call;
    }

    static inline void (*sOriginal)(Args...) = nullptr;
    static inline Watcher sWatcher;
};

inline GLint glInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

} // namespace kit
