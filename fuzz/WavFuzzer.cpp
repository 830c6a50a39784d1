// A sound file through the platform's loader: SDL's WAV reader, then conversion to the mixer's format.
#include "kha/Sound.h"
#include "lang/Error.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const auto sound = kha::Sound::fromWav(std::vector<uint8_t>(data, data + size), "fuzz.wav");
        // Whole stereo frames of finite samples.
        const std::vector<float>& samples = *sound->uncompressedData;
        if (samples.size() % 2 != 0 ||
            !std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }))
        {
            __builtin_trap();
        }
    }
    catch (const lang::Error&)
    {
    }
    return 0;
}
