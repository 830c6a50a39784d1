#include "kit/Subprocess.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Without DISPLAY no message box can show, so the child writes to standard error only and ends.
TEST(ProcessEntry, FatalPathsExitWithCodeOneAndTheirMessage)
{
    struct Case
    {
        std::string probe;
        std::string message;
    };
    const Case cases[] = {
        {"missing-image", "Could not open file nothing.k."},
        {"missing-sound", "Could not open file nothing.wav."},
        {"missing-blob", "Could not open file nothing.swf."},
        {"missing-font", "Could not open file nothing.ttf."},
        {"error", "Sound not found nothing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.probe);
        kit::Subprocess child(ZV_PLATFORM_PROBE, {{"ZV_PROBE", c.probe},
                                                  {"DISPLAY", std::nullopt},
                                                  {"WAYLAND_DISPLAY", std::nullopt},
                                                  {"SDL_VIDEODRIVER", "offscreen"},
                                                  {"SDL_AUDIODRIVER", "dummy"}});
        EXPECT_EQ(child.wait(), 1) << child.err();
        EXPECT_NE(child.err().find(c.message + "\n"), std::string::npos) << child.err();
        // The frame loop never ran the frame that would print.
        EXPECT_EQ(child.out(), "");
    }
}

} // namespace
