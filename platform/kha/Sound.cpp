#include "kha/Sound.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace kha
{

namespace
{

// Decoded sounds above this many bytes in the mixer's format are refused.
constexpr uint64_t maxDecodedBytes = 1ull << 30;
// Resampling a low rate to the mixer's grows a file the most: SDL converts in a buffer 96 times the data of 8-bit mono
// at 8,000 Hz. A buffer past 256 times the file's size, and past 64 MiB, would make a small file take far more memory
// than it brings (8-bit mono below about 3,000 Hz, 16-bit stereo below about 700 Hz): refused as too long too.
constexpr uint64_t maxDecodedPerFileByte = 256;
constexpr uint64_t decodedAllowance = 64ull << 20;

uint32_t le32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// SDL allocates the chunks it reads at their stated length before reading them, so a few bytes claiming a
// 2 GiB data chunk would cost 2 GiB. Refuses a "fmt ", "fact" or "data" chunk stated longer than the file.
void checkChunkLengths(const std::vector<uint8_t>& bytes, const std::string& source)
{
    // SDL also takes a file that starts at its "WAVE" form type, without the RIFF header.
    const bool bareWave = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "WAVE");
    for (size_t at = bareWave ? 4 : 12; at + 8 <= bytes.size();)
    {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const uint64_t length = le32(bytes, at + 4);
        const uint64_t left = bytes.size() - at - 8;
        if (length > left)
        {
            if (id == "fmt " || id == "fact" || id == "data")
            {
                throw lang::Error(lang::cat("Could not read sound ", source, ": the \"", id, "\" chunk of ", length,
                                            " bytes runs past the end of the file"));
            }
            return;
        }
        if (id == "data")
        {
            return;
        }
        at += 8 + length + (length & 1);
    }
}

struct WavBuffer
{
    Uint8* data = nullptr;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

} // namespace

std::shared_ptr<Sound> Sound::fromWav(const std::vector<uint8_t>& bytes, const std::string& source)
{
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    {
        throw lang::Error(lang::cat("Could not read sound ", source, ": file too large"));
    }
    checkChunkLengths(bytes, source);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream)
    {
        throw lang::Error(lang::cat("Could not read sound ", source, ": ", SDL_GetError()));
    }
    // A data chunk shorter than its header says is an error, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec fileFormat{};
    WavBuffer wav;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &fileFormat, &wav.data, &length))
    {
        throw lang::Error(lang::cat("Could not read sound ", source, ": ", SDL_GetError()));
    }

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, AUDIO_F32SYS, 2, 44100) < 0)
    {
        throw lang::Error(lang::cat("Could not convert sound ", source, ": ", SDL_GetError()));
    }
    uint64_t bufferBytes = static_cast<uint64_t>(length) * static_cast<uint64_t>(cvt.len_mult);
    const uint64_t allowed = std::min(
        maxDecodedBytes, std::max(decodedAllowance, maxDecodedPerFileByte * static_cast<uint64_t>(bytes.size())));
    if (bufferBytes > allowed || length > static_cast<Uint32>(std::numeric_limits<int>::max()))
    {
        throw lang::Error(lang::cat("Could not convert sound ", source, ": too long"));
    }
    if (length == 0)
    {
        // SDL converts no empty buffer: an empty data chunk is a sound of no length.
        return std::make_shared<Sound>(std::make_shared<std::vector<float>>());
    }
    // SDL converts in place, in a buffer len_mult times the data's length: the samples' own, which end up
    // holding just the whole stereo frames converted.
    const size_t bufferFloats = (std::max<uint64_t>(bufferBytes, length) + sizeof(float) - 1) / sizeof(float);
    auto samples = std::make_shared<std::vector<float>>(bufferFloats);
    std::memcpy(samples->data(), wav.data, length);
    cvt.buf = reinterpret_cast<Uint8*>(samples->data());
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
    {
        throw lang::Error(lang::cat("Could not convert sound ", source, ": ", SDL_GetError()));
    }
    size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    samples->resize(converted / sizeof(float) / 2 * 2);
    samples->shrink_to_fit();
    // A float file can hold NaN and infinities, which no encoder writes: the file is damaged.
    if (!std::all_of(samples->begin(), samples->end(), [](float sample) { return std::isfinite(sample); }))
    {
        throw lang::Error(lang::cat("Could not read sound ", source, ": a sample is not a finite number"));
    }
    return std::make_shared<Sound>(std::move(samples));
}

Sound::Sound(std::shared_ptr<const std::vector<float>> samples) : uncompressedData(std::move(samples)) {}

void Sound::uncompress(const std::function<void()>& done)
{
    if (done)
    {
        done();
    }
}

void Sound::unload()
{
    uncompressedData = nullptr;
}

double Sound::get_length() const
{
    return uncompressedData ? static_cast<double>(uncompressedData->size()) / (2.0 * sampleRate) : 0.0;
}

} // namespace kha
