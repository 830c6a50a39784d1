#pragma once

#include <SDL.h>

namespace bench
{

// A GL context on the device's window: the one current when `current` is called (borrowed), or a new 3.3 core
// context (owned). Deleting an owned context frees every GL object made in it, so what is made in it needs no
// delete of its own.
class GlContext
{
public:
    static GlContext current();
    // Makes the new context current.
    static GlContext create();
    ~GlContext();
    GlContext(GlContext&& other) noexcept;
    GlContext& operator=(GlContext&&) = delete;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void makeCurrent() const;

private:
    GlContext(SDL_Window* window, SDL_GLContext context, bool owned);

    SDL_Window* mWindow;
    SDL_GLContext mContext;
    bool mOwned;
};

} // namespace bench
