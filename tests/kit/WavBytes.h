/*
 * Builds WAV files in memory for tests: wavBytes puts a 44-byte little-endian RIFF header before
 * the given sample bytes, and pcm16 turns signed 16-bit samples into those bytes.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit
{

// The bytes of a RIFF WAVE file: a 16-byte "fmt " chunk and a "data" chunk. formatTag 1 is PCM, 3 float.
inline std::vector<uint8_t> wavBytes(const std::vector<uint8_t>& data, uint16_t channels, uint32_t rate,
                                     uint16_t bitsPerSample, uint16_t formatTag = 1)
{
    std::vector<uint8_t> out;
    auto text = [&](const char* four)
    {
        for (int index = 0; index < 4; ++index)
        {
            out.push_back(static_cast<uint8_t>(four[index]));
        }
    };
    // Writes the low 16 bits, low byte first; any higher bits are dropped.
    auto u16 = [&](uint32_t value)
    {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    };
    auto u32 = [&](uint32_t value)
    {
        u16(value & 0xFFFF);
        u16(value >> 16);
    };
    // Bytes per frame: 2 channels of 16 bits give 4, so at 44100 Hz the byte rate below is 176400.
    uint16_t blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
    text("RIFF");
    // Counts everything after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
    // header.
    u32(static_cast<uint32_t>(36 + data.size()));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(formatTag);
    u16(channels);
    u32(rate);
    u32(rate * blockAlign);
    u16(blockAlign);
    u16(bitsPerSample);
    text("data");
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Little-endian 16-bit PCM samples as bytes.
inline std::vector<uint8_t> pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    for (int16_t sample : samples)
    {
        // Keeps the two's complement bits, so -2 becomes the bytes FE FF.
        auto value = static_cast<uint16_t>(sample);
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }
    return out;
}

} // namespace kit
