/*
 * Holds an SDL GL context with its window and deletes the context on destruction only when this
 * object created it. current borrows whatever pair SDL reports as current; create makes a new
 * context on the device's window. A move nulls the source's context, so at most one object deletes
 * it.
 */
#include "GlContext.h"

#include "kha/GpuDevice.h"
#include "lang/Error.h"

#include <string>
#include <utility>

namespace bench
{

GlContext::GlContext(SDL_Window* window, SDL_GLContext context, bool owned)
    : mWindow(window), mContext(context), mOwned(owned)
{
}

GlContext GlContext::current()
{
    // Borrowed, so the destructor never deletes it.
    return {SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext(), false};
}

GlContext GlContext::create()
{
    // The device set the 3.3 core attributes before it made its own context; SDL keeps them.
    SDL_Window* window = kha::GpuDevice::i->window();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        throw lang::Error(std::string("Could not create a second GL context: ") + SDL_GetError());
    }
    return {window, context, true};
}

GlContext::GlContext(GlContext&& other) noexcept
    : mWindow(other.mWindow), mContext(std::exchange(other.mContext, nullptr)), mOwned(other.mOwned)
{
}

GlContext::~GlContext()
{
    if (mOwned && mContext != nullptr)
    {
        SDL_GL_DeleteContext(mContext);
    }
}

void GlContext::makeCurrent() const
{
    if (SDL_GL_MakeCurrent(mWindow, mContext) != 0)
    {
        throw lang::Error(std::string("Could not make a GL context current: ") + SDL_GetError());
    }
}

} // namespace bench
