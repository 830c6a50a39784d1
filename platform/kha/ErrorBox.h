#pragma once

#include <string>

namespace kha
{

// SDL's simple error message box, over the window when there is one. Where no display can show it, nothing
// is shown (the caller has written the text to the trace output already).
class ErrorBox
{
public:
    static void show(const std::string& caption, const std::string& text);
    // The fatal path of a missing image or sound file: the warning, the box captioned "Error", exit code 1.
    [[noreturn]] static void exitWithError(const std::string& text);
};

} // namespace kha
