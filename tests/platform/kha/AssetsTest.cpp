/*
 * Tests the asset registry's named lists of blobs, sounds, images and fonts. A description is
 * added under a name, `load*` reads its file and fills that name's slot, and `unload*` empties the
 * slot again. Each test runs in its own temporary folder, with the registry reset, so the loaders
 * open the fixture files written there by relative path. Sound tests leave channels in the audio
 * mixer, so teardown resets it as well.
 */
#include "kha/Assets.h"

#include "kha/Image.h"
#include "kha/Kravur.h"
#include "kha/audio2/Audio1.h"
#include "kit/Errors.h"
#include "kit/HeadlessGpu.h"
#include "kit/KFileBytes.h"
#include "kit/TempFolder.h"
#include "kit/WavBytes.h"
#include "lang/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using kha::AssetDescription;
using kha::Assets;

// A system font file; the font test fails if it cannot be read.
const char* const dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector rather than an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs each test in a fresh folder of its own, so the loaders open their fixtures by relative paths.
class AssetFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous folder is saved so `TearDown` can return to it.
        mPrevious = fs::current_path();
        fs::current_path(mFolder.path());
        // This clears slots and descriptions left by earlier tests.
        Assets::reset();
    }

    void TearDown() override
    {
        Assets::reset();
        // The sound test leaves a channel playing, and it must not reach the next test.
        kha::audio2::Audio1::reset();
        fs::current_path(mPrevious);
    }

    static void write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(name, std::ios::binary);
        // An empty vector writes an empty file, which the `empty.ttf` case relies on.
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static AssetDescription describe(const std::string& name, const std::string& file, const std::string& type)
    {
        // The last two fields are left at 0; the image test fills them with the picture's width
        // and height.
        return AssetDescription{name, {file}, type, 0, 0};
    }

private:
    fs::path mPrevious;
    // Constructed with the fixture, so the folder exists before `SetUp` enters it.
    kit::TempFolder mFolder{"zv-assets"};
};

TEST_F(AssetFiles, BlobLoadFillsTheSlotBeforeItReturnsAndUnloadEmptiesIt)
{
    write("movie.swf", {1, 2, 3});
    Assets::blobs.add(describe("movie_swf", "movie.swf", "blob"));
    // A name that is listed but not yet loaded has an empty slot.
    EXPECT_EQ(Assets::blobs.get("movie_swf"), nullptr);

    std::shared_ptr<kha::internal::BytesBlob> received;
    // The callback has already run by the time `loadBlob` returns, so `received` is set
    // synchronously.
    Assets::loadBlob("movie_swf", [&](std::shared_ptr<kha::internal::BytesBlob> blob) { received = blob; });
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(Assets::blobs.get("movie_swf"), received);
    EXPECT_EQ(received->toBytes(), (std::vector<uint8_t>{1, 2, 3}));

    Assets::unloadBlob("movie_swf");
    EXPECT_EQ(Assets::blobs.get("movie_swf"), nullptr);
    // Unloading also empties the blob object itself, which shows through the pointer still held
    // here.
    EXPECT_EQ(received->get_length(), 0);
    // Unloading what is not loaded, or not listed, does nothing.
    Assets::unloadBlob("movie_swf");
    Assets::unloadBlob("never_listed");
    Assets::unloadImage("never_listed");
    Assets::unloadSound("never_listed");
    Assets::unloadFont("never_listed");
}

TEST_F(AssetFiles, SoundLoadDecodesAndUnloadLeavesPlayingChannelsTheirSamples)
{
    // Four 16-bit samples of 16384, as 2 channels at 44100 Hz; 16384 / 32768 decodes to 0.5 each.
    write("beep.wav", kit::wavBytes(kit::pcm16({16384, 16384, 16384, 16384}), 2, 44100, 16));
    Assets::sounds.add(describe("beep", "beep.wav", "sound"));
    Assets::loadSound("beep", nullptr);
    auto sound = Assets::sounds.get("beep");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(*sound->uncompressedData, std::vector<float>(4, 0.5f));

    // The channel is kept alive across the unload below.
    auto channel = kha::audio2::Audio1::play(sound, false);
    Assets::unloadSound("beep");
    EXPECT_EQ(Assets::sounds.get("beep"), nullptr);
    std::vector<float> out(4);
    // Mixing after the unload still gives 0.5 samples, because the channel keeps its own reference
    // to the decoded data.
    kha::audio2::Audio1::mix(out.data(), 2);
    EXPECT_EQ(out, std::vector<float>(4, 0.5f));
}

TEST_F(AssetFiles, ImagesBecomeTexturesOfThePictureSize)
{
    kit::headlessGpu();
    // A 2 by 1 picture stored as 8 raw RGBA bytes.
    write("two.k", kit::kFile(2, 1, "LZ4 ", {0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x80}));
    // This fourcc is unknown, so it is traced and gives no pixels, yet the image still takes its 3
    // by 5 size.
    write("odd.k", kit::kFile(3, 5, "PNG ", {1, 2, 3}));
    Assets::images.add(AssetDescription{"two", {"two.k"}, "image", 2, 1});
    Assets::images.add(AssetDescription{"odd", {"odd.k"}, "image", 3, 5});

    std::shared_ptr<kha::Image> two;
    Assets::loadImage("two", [&](std::shared_ptr<kha::Image> image) { two = image; });
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->get_width(), 2);
    EXPECT_EQ(two->get_height(), 1);
    EXPECT_TRUE(two->isLoaded());

    std::vector<std::string> trace;
    // Trace lines are captured only around the `odd` load, and the previous sink is put back
    // afterwards.
    auto previous = lang::setTraceSink([&](const std::string& line) { trace.push_back(line); });
    Assets::loadImage("odd", nullptr);
    lang::setTraceSink(previous);
    auto odd = Assets::images.get("odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->get_width(), 3);
    EXPECT_EQ(odd->get_height(), 5);
    EXPECT_EQ(trace, std::vector<std::string>{"Unknown fourcc in .k file."});

    Assets::unloadImage("two");
    // Unloading marks the image still held here as no longer loaded.
    EXPECT_FALSE(two->isLoaded());
    EXPECT_EQ(Assets::images.get("two"), nullptr);
}

TEST_F(AssetFiles, FontsHoldTheFileAndBadFilesRaiseErrorsNamingThem)
{
    kit::headlessGpu();
    std::vector<uint8_t> font = fileBytes(dejaVu);
    ASSERT_FALSE(font.empty()) << dejaVu;
    write("good.ttf", font);
    write("short.ttf", std::vector<uint8_t>(font.begin(), font.begin() + 100));
    // Only the first half of the font is kept, cutting off tables the header points to.
    write("half.ttf", std::vector<uint8_t>(font.begin(), font.begin() + static_cast<long>(font.size() / 2)));
    std::vector<uint8_t> garbage = font;
    for (size_t index = 0; index < 64; ++index)
    {
        // XOR with 0x5A garbles the first 64 bytes, which hold the font header.
        garbage[index] ^= 0x5A;
    }
    write("garbage.ttf", garbage);
    write("empty.ttf", {});
    for (const char* name : {"good", "short", "half", "garbage", "empty"})
    {
        Assets::fonts.add(describe(name, std::string(name) + ".ttf", "font"));
    }

    Assets::loadFont("good", nullptr);
    ASSERT_NE(Assets::fonts.get("good"), nullptr);
    // A positive line height at size 16 shows the font was actually parsed.
    EXPECT_GT(Assets::fonts.get("good")->height(16), 0.0f);
    for (const char* name : {"short", "half", "garbage", "empty"})
    {
        SCOPED_TRACE(name);
        // Each bad file raises an error naming that file and leaves its slot empty.
        std::string message = kit::errorOf([&] { Assets::loadFont(name, nullptr); });
        EXPECT_NE(message.find(std::string(name) + ".ttf"), std::string::npos) << message;
        EXPECT_EQ(Assets::fonts.get(name), nullptr);
    }
}

TEST_F(AssetFiles, MissingBlobsAndUnknownNamesRaiseErrors)
{
    Assets::blobs.add(describe("gone_swf", "gone.swf", "blob"));
    // A listed file that is missing raises this exact message.
    EXPECT_EQ(kit::errorOf([] { Assets::loadBlob("gone_swf", nullptr); }), "Could not open file gone.swf.");
    EXPECT_NE(kit::errorOf([] { Assets::loadBlob("not_listed", nullptr); }).find("not_listed"), std::string::npos);
}

TEST_F(AssetFiles, ListsKeepDeclarationOrderAndReplaceDescriptionsByName)
{
    auto& list = Assets::blobs;
    list.add({"b", {"b.swf"}, "blob", 0, 0});
    list.add({"a", {"a.swf"}, "blob", 0, 0});
    // Re-adding `b` replaces its description but keeps its first position.
    list.add({"b", {"other.swf"}, "blob", 0, 0});
    EXPECT_EQ(list.names(), (std::vector<std::string>{"b", "a"}));
    ASSERT_NE(list.description("b"), nullptr);
    EXPECT_EQ(list.description("b")->files, std::vector<std::string>{"other.swf"});
    // An unknown name gives null for both its description and its slot.
    EXPECT_EQ(list.description("c"), nullptr);
    EXPECT_EQ(list.get("c"), nullptr);
}

} // namespace
