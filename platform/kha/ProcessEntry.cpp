// The process entry: prepares the platform's clock, runs the engine's entry point and turns an error that
// escapes it into the one fatal path: its text to the trace output, the "Unknown Exception" box, exit code 1.

#include "kha/ErrorBox.h"
#include "kha/Main.h"
#include "kha/System.h"
#include "lang/Trace.h"

#include <SDL.h>

#include <exception>

int main(int, char**)
{
    SDL_SetMainReady();
    kha::System::prepare();
    try
    {
        Main::main();
    }
    catch (const std::exception& error)
    {
        lang::trace(error.what());
        kha::ErrorBox::show("Exception", "Unknown Exception");
        kha::System::shutdown();
        return 1;
    }
    catch (...)
    {
        kha::ErrorBox::show("Exception", "Unknown Exception");
        kha::System::shutdown();
        return 1;
    }
    kha::System::shutdown();
    return 0;
}
