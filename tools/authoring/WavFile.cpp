/*
 * Encodes a StereoSound as a 16-bit stereo PCM WAV file: the RIFF, fmt and data headers, then left
 * and right samples interleaved.
 */
#include "authoring/WavFile.h"

#include "authoring/BitWriter.h"

#include "lang/Error.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace authoring
{

std::vector<uint8_t> encodeWav(const StereoSound& sound)
{
    const uint64_t frames = sound.left().size();
    // Each frame holds two 16-bit samples, 4 bytes.
    const uint64_t dataBytes = frames * 4;
    if (dataBytes > 0x7FFFFFF0ull)
    {
        throw lang::Error("wav writer: sound too long");
    }
    BitWriter out;
    auto tag = [&](std::string_view t)
    {
        for (char c : t)
        {
            out.u8(static_cast<uint8_t>(c));
        }
    };
    tag("RIFF");
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8
    // for the data header, then the data.
    out.u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    out.u32(16);
    out.u16(1); // PCM
    out.u16(2); // channels
    out.u32(static_cast<uint32_t>(sound.rate()));
    out.u32(static_cast<uint32_t>(sound.rate()) * 4);
    out.u16(4);  // block align
    out.u16(16); // bits per sample
    tag("data");
    out.u32(dataBytes);
    auto sample = [&](float v)
    {
        double c = std::clamp(static_cast<double>(v), -1.0, 1.0);
        // Scales by 32767, so 0.5 becomes 16384 and -1 becomes -32767.
        out.s16(static_cast<int32_t>(std::lround(c * 32767.0)));
    };
    for (size_t i = 0; i < frames; ++i)
    {
        sample(sound.left()[i]);
        sample(sound.right()[i]);
    }
    return out.take();
}

} // namespace authoring
