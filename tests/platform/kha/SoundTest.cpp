/*
 * Checks that Sound::fromWav turns WAV bytes built by kit::wavBytes into interleaved stereo floats
 * at 44100 Hz, resamples other rates, and refuses damaged or oversized files with messages that
 * name the file. Most tests are tables run once per case under SCOPED_TRACE. Errors are read as
 * strings through kit::errorOf, which the size test compares with "no error" when decoding
 * succeeds.
 */
#include "kha/Sound.h"

#include "kit/WavBytes.h"
#include "kit/Errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Copies the floats' bytes in host order, for the data chunk of a 32-bit float file (the trailing
// 3 passed to wavBytes in the cases).
std::vector<uint8_t> floatBytes(const std::vector<float>& samples)
{
    std::vector<uint8_t> out(samples.size() * sizeof(float));
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

TEST(Sound, WavFilesBecomeStereoFloatsAt44100)
{
    struct Case
    {
        std::string name;
        std::vector<uint8_t> file;
        std::vector<float> expected;
    };
    // Worked values: 16384 / 32768 = 0.5; mono samples are written to both channels; 8-bit data is
    // unsigned around 0x80, so 0xC0 gives (0xC0 - 0x80) / 128 = 0.5.
    const Case cases[] = {
        {"pcm16 stereo",
         kit::wavBytes(kit::pcm16({16384, -16384, 0, 32767}), 2, 44100, 16),
         {0.5f, -0.5f, 0.0f, 32767 / 32768.0f}},
        {"pcm16 mono is duplicated",
         kit::wavBytes(kit::pcm16({-32768, 8192}), 1, 44100, 16),
         {-1.0f, -1.0f, 0.25f, 0.25f}},
        {"float stereo", kit::wavBytes(floatBytes({0.125f, -0.75f}), 2, 44100, 32, 3), {0.125f, -0.75f}},
        {"pcm8 mono", kit::wavBytes({0x80, 0xC0}, 1, 44100, 8), {0.0f, 0.0f, 0.5f, 0.5f}},
        {"empty data chunk", kit::wavBytes({}, 2, 44100, 16), {}},
        {"empty data chunk to resample", kit::wavBytes({}, 1, 22050, 16), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto sound = kha::Sound::fromWav(c.file, "fixture.wav");
        ASSERT_NE(sound->uncompressedData, nullptr);
        EXPECT_EQ(*sound->uncompressedData, c.expected);
        bool done = false;
        // The test only passes if the callback runs before uncompress returns, since the data is
        // already decoded.
        sound->uncompress([&] { done = true; });
        EXPECT_TRUE(done);
    }
}

TEST(Sound, OtherRatesAreResampled)
{
    auto sound =
        kha::Sound::fromWav(kit::wavBytes(kit::pcm16(std::vector<int16_t>(22050, 1000)), 1, 22050, 16), "slow.wav");
    // 22050 mono samples at 22050 Hz last one second, and resampling to 44100 must keep that
    // length within 0.01 s.
    EXPECT_NEAR(sound->get_length(), 1.0, 0.01);
    sound->unload();
    // After unload both the data and the reported length fall to nothing.
    EXPECT_EQ(sound->uncompressedData, nullptr);
    EXPECT_EQ(sound->get_length(), 0.0);
}

// What a sound takes to decode is bounded by its file's size: resampling may grow a file by what ordinary rates cost
// (8-bit mono at 8,000 Hz: a buffer 96 times its data), not by what a rate of a few hertz would.
TEST(Sound, DecodingTakesMemoryInProportionToTheFile)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        bool decoded;
    };
    // The first two cases decode and the third is refused, so the size limit lies between their
    // buffer sizes.
    const Case cases[] = {
        {"8-bit mono at 8,000 Hz, 1 MB (a 96 MB buffer)",
         kit::wavBytes(std::vector<uint8_t>(1'000'000, 128), 1, 8000, 8), true},
        {"16-bit stereo at 68 Hz, 8,000 bytes (21 MB)", kit::wavBytes(std::vector<uint8_t>(8'000), 2, 68, 16), true},
        {"16-bit stereo at 68 Hz, 352,800 bytes (916 MB)", kit::wavBytes(std::vector<uint8_t>(352'800), 2, 68, 16),
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string message = kit::errorOf([&] { kha::Sound::fromWav(c.file, "long.wav"); });
        EXPECT_EQ(c.decoded ? "no error" : "Could not convert sound long.wav: too long", message);
    }
}

// No encoder writes NaN or infinities into a float file: one holding them is damaged, and is refused.
TEST(Sound, FloatFilesWithSamplesThatAreNotFiniteAreRefused)
{
    struct Case
    {
        const char* name;
        float sample;
        uint16_t channels;
        uint32_t rate;
    };
    const Case cases[] = {
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 2, 44100},
        {"+inf", std::numeric_limits<float>::infinity(), 2, 44100},
        {"-inf", -std::numeric_limits<float>::infinity(), 2, 44100},
        {"NaN in mono at 22050 Hz", std::numeric_limits<float>::quiet_NaN(), 1, 22050},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The non-finite value sits third of six samples; the mono 22050 Hz case shows the refusal
        // also holds when the file must be widened and resampled.
        const std::vector<uint8_t> file =
            kit::wavBytes(floatBytes({0.25f, -0.5f, c.sample, 0.125f, 0.0f, 0.75f}), c.channels, c.rate, 32, 3);
        EXPECT_EQ(kit::errorOf([&] { kha::Sound::fromWav(file, "damaged.wav"); }),
                  "Could not read sound damaged.wav: a sample is not a finite number");
    }
}

TEST(Sound, TruncatedOrCorruptFilesRaiseErrorsNamingTheFile)
{
    // Eight 16-bit samples in stereo. The patched offsets follow the canonical 44-byte header: 16
    // the fmt chunk size, 20 the format tag, 22 channels, 34 bits per sample, 40 the data size.
    const std::vector<uint8_t> good = kit::wavBytes(kit::pcm16({1, 2, 3, 4, 5, 6, 7, 8}), 2, 44100, 16);
    auto cut = [&](size_t size) { return std::vector<uint8_t>(good.data(), good.data() + size); };
    auto patched = [&](size_t offset, std::vector<uint8_t> bytes)
    {
        std::vector<uint8_t> out = good;
        for (size_t index = 0; index < bytes.size(); ++index)
        {
            // at() throws on an offset past the end, so a wrong offset fails the test instead of
            // writing out of bounds.
            out.at(offset + index) = bytes[index];
        }
        return out;
    };
    struct Case
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"riff header only", cut(12)},
        {"inside fmt", cut(30)},
        {"data chunk cut short", cut(good.size() - 5)},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
        {"zero channels", patched(22, {0, 0})},
        {"unknown format tag", patched(20, {0x34, 0x12})},
        {"zero bits", patched(34, {0, 0})},
        // Refused before SDL would allocate the stated 2 GiB.
        {"data chunk stated past the end", patched(40, {0xa8, 0xba, 0x06, 0x80})},
        {"fmt chunk stated past the end", patched(16, {0xff, 0xff, 0xff, 0x7f})},
        {"bare WAVE form with a data chunk stated past the end",
         std::vector<uint8_t>(good.begin() + 8, good.end() - 4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string message = kit::errorOf([&] { kha::Sound::fromWav(c.bytes, "broken.wav"); });
        // Only the file name is checked, so each case may fail with its own wording.
        EXPECT_NE(message.find("broken.wav"), std::string::npos) << message;
    }
}

} // namespace
