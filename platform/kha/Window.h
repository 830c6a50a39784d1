#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace kha
{

// A platform window. Its size is the drawable size in pixels, taken again after every size change, which
// then reaches the resize listeners (width, height).
class Window
{
public:
    // The window of that index, or null (index 0 exists once System::start created it).
    static std::shared_ptr<Window> get(int32_t index);
    // Makes the window of index 0 over an SDL window (null in tests that need only a size).
    static std::shared_ptr<Window> create(SDL_Window* window, int32_t width, int32_t height);
    // Forgets the window (tests start fresh; System::start's end).
    static void reset();

    Window(SDL_Window* window, int32_t width, int32_t height);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int32_t get_width() const { return mWidth; }
    int32_t get_height() const { return mHeight; }
    std::string get_title() const;
    void notifyOnResize(std::function<void(int32_t, int32_t)> listener);

    SDL_Window* sdlWindow() const { return mWindow; }
    // Stores a new size and tells the resize listeners when it differs.
    void resize(int32_t width, int32_t height);

private:
    SDL_Window* mWindow;
    int32_t mWidth;
    int32_t mHeight;
    std::vector<std::function<void(int32_t, int32_t)>> mResizeListeners;
};

} // namespace kha
