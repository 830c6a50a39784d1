// A font file as the renderer uses it: read by FreeType, then the atlas of the size the renderer draws
// text at, uploaded into a texture of a headless GL context, and a line of text measured.
#include "kha/GpuDevice.h"
#include "kha/Kravur.h"
#include "lang/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kha::GpuDevice::createHeadless(64, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const auto font = kha::Kravur::fromBytes(std::vector<uint8_t>(data, data + size));
        font->atlas(16);
        font->width(16, "drawCount: 12\nfps: 60 \xc3\xa9\xff");
        font->unload();
    }
    catch (const lang::Error&)
    {
    }
    return 0;
}
