/*
 * Shows SDL error boxes over window 0, if any; the fatal path traces the text, shows the box,
 * shuts the system down and exits with status 1.
 */
#include "kha/ErrorBox.h"

#include "kha/System.h"
#include "kha/Window.h"
#include "lang/Trace.h"

#include <SDL.h>

#include <cstdlib>

namespace kha
{

void ErrorBox::show(const std::string& caption, const std::string& text)
{
    auto window = Window::get(0);
    SDL_Window* parent = window ? window->sdlWindow() : nullptr;
    // If showing the box over the window fails, it is retried without a parent.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), parent) != 0 && parent)
    {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
    }
}

void ErrorBox::exitWithError(const std::string& text)
{
    lang::trace(text);
    show("Error", text);
    System::shutdown();
    std::exit(1);
}

} // namespace kha
