/*
 * Holds the one window, index 0, in a function-local shared pointer: create replaces it, reset
 * drops it and get returns it only for index 0. Each Window caches its size and forwards changes
 * to its resize listeners.
 */
#include "kha/Window.h"

#include <SDL.h>

#include <utility>

namespace kha
{

namespace
{
std::shared_ptr<Window>& instance()
{
    static std::shared_ptr<Window> window;
    return window;
}
} // namespace

std::shared_ptr<Window> Window::get(int32_t index)
{
    return index == 0 ? instance() : nullptr;
}

std::shared_ptr<Window> Window::create(SDL_Window* window, int32_t width, int32_t height)
{
    instance() = std::make_shared<Window>(window, width, height);
    return instance();
}

void Window::reset()
{
    instance() = nullptr;
}

Window::Window(SDL_Window* window, int32_t width, int32_t height) : mWindow(window), mWidth(width), mHeight(height) {}

std::string Window::get_title() const
{
    // A window made over null has no title and reports an empty one.
    return mWindow ? SDL_GetWindowTitle(mWindow) : std::string();
}

void Window::notifyOnResize(std::function<void(int32_t, int32_t)> listener)
{
    if (listener)
    {
        mResizeListeners.push_back(std::move(listener));
    }
}

void Window::resize(int32_t width, int32_t height)
{
    // An unchanged size tells no listener.
    if (width == mWidth && height == mHeight)
    {
        return;
    }
    mWidth = width;
    mHeight = height;
    // Iterates a copy, so listeners added during a call run from the next change.
    auto listeners = mResizeListeners;
    for (const auto& listener : listeners)
    {
        listener(width, height);
    }
}

} // namespace kha
