/*
 * Tests the asset catalogue that declareCatalogue builds into the Assets lists of images, sounds,
 * blobs, fonts and videos. Each list answers a member lookup by name with a variant whose
 * alternative tells what the member is: an image slot, a load or unload operation, a description,
 * a name string, the names list or a getter, and std::monostate when nothing matches. Each fixture
 * test sets up a headless GPU, then resets Assets and declares the catalogue again, so every slot
 * starts empty. The generator test runs the catalogue's CMake script on broken asset lists and
 * checks that it fails with a message that includes the list file.
 */
#include "kha/_Assets/Catalogue.h"

#include "kha/Assets.h"
#include "kha/FileReader.h"
#include "kha/Image.h"
#include "kha/KFile.h"
#include "kit/HeadlessGpu.h"
#include "kit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace
{

using kha::AssetDescription;
using kha::Assets;
using Names = std::vector<std::string>;
using ImageMember = kha::_Assets::ImageList::Member;

class Catalogue : public ::testing::Test
{
protected:
    // The GPU is set up before the catalogue is declared and any image is loaded.
    void SetUp() override
    {
        kit::headlessGpu();
        Assets::reset();
        kha::_Assets::declareCatalogue();
    }

    // Resetting afterwards keeps loaded images out of the next test.
    void TearDown() override { Assets::reset(); }

    // Null when the member is not an image slot, and also when the slot is empty.
    static std::shared_ptr<kha::Image> slot(const std::string& name)
    {
        ImageMember member = Assets::images.member(name);
        auto* image = std::get_if<std::shared_ptr<kha::Image>>(&member);
        return image ? *image : nullptr;
    }
};

TEST_F(Catalogue, SlotAndGetFollowTheLoadAndTheUnload)
{
    // The members of an image named "background" are the slot under the bare name plus
    // backgroundLoad, backgroundUnload, backgroundDescription and backgroundName.
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<kha::Image>>(Assets::images.member("background")));
    EXPECT_EQ(slot("background"), nullptr);
    EXPECT_EQ(Assets::images.get("background"), nullptr);

    std::shared_ptr<kha::Image> loaded;
    // loadImage calls its callback before returning; the assertion right after it relies on this.
    Assets::loadImage("background", [&](std::shared_ptr<kha::Image> image) { loaded = image; });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(slot("background"), loaded);
    EXPECT_EQ(Assets::images.get("background"), loaded);

    ImageMember unload = Assets::images.member("backgroundUnload");
    ASSERT_TRUE(std::holds_alternative<kha::_Assets::ImageList::UnloadOperation>(unload));
    // Unloading empties the slot and also unloads the image object the test still holds.
    std::get<kha::_Assets::ImageList::UnloadOperation>(unload)();
    EXPECT_EQ(slot("background"), nullptr);
    EXPECT_EQ(Assets::images.get("background"), nullptr);
    EXPECT_FALSE(loaded->isLoaded());

    // The load member: done without arguments, before it returns; the slot holds the new image.
    int doneCalls = 0;
    ImageMember load = Assets::images.member("backgroundLoad");
    ASSERT_TRUE(std::holds_alternative<kha::_Assets::ImageList::LoadOperation>(load));
    // done is called with no arguments; the second argument is passed as null.
    std::get<kha::_Assets::ImageList::LoadOperation>(load)([&] { ++doneCalls; }, nullptr);
    EXPECT_EQ(doneCalls, 1);
    ASSERT_NE(slot("background"), nullptr);
    // Loading again makes a new image object rather than reusing the unloaded one.
    EXPECT_NE(slot("background"), loaded);
    EXPECT_EQ(slot("background")->get_width(), 2840);
}

TEST_F(Catalogue, BackgroundDescriptionAndNameMembers)
{
    ImageMember member = Assets::images.member("backgroundDescription");
    ASSERT_TRUE(std::holds_alternative<AssetDescription>(member));
    const auto& description = std::get<AssetDescription>(member);
    EXPECT_EQ(description.name, "background");
    // A description lists file names with no directory.
    EXPECT_EQ(description.files, Names{"background.k"});
    EXPECT_EQ(description.type, "image");
    EXPECT_EQ(description.original_width, 2840);
    EXPECT_EQ(description.original_height, 864);

    EXPECT_EQ(std::get<std::string>(Assets::images.member("backgroundName")), "background");
    // A blob's asset name is its file name with the dot turned into an underscore, cangre.swf
    // giving cangre_swf; the generator cases below hold sound names to the file's stem.
    EXPECT_EQ(std::get<std::string>(Assets::blobs.member("cangre_swfName")), "cangre_swf");
    EXPECT_EQ(std::get<AssetDescription>(Assets::blobs.member("cangre_swfDescription")).files, Names{"cangre.swf"});
    EXPECT_EQ(std::get<AssetDescription>(Assets::sounds.member("SFX_DeadDescription")).type, "sound");
    EXPECT_EQ(std::get<AssetDescription>(Assets::fonts.member("mainfontDescription")).files, Names{"mainfont.ttf"});
}

TEST_F(Catalogue, NamesInDeclarationOrder)
{
    // Declaration order, not sorted: color_wheel comes before background.
    EXPECT_EQ(Assets::images.names(), (Names{"color_wheel", "kode", "background", "inicio", "tuto"}));
    EXPECT_EQ(std::get<Names>(Assets::images.member("names")), Assets::images.names());
    EXPECT_EQ(Assets::sounds.names(),
              (Names{"SFX_JetLoopL", "SFX_Dead", "SFX_JetLoopR", "SFX_JetStartL", "SFX_JetStartR",
                     "SFX_JetStart_NO_FIZZ", "SFX_ObstaCULO", "SFX_Petroleo", "SFX_Powerup", "dive", "win"}));
    const Names blobs = Assets::blobs.names();
    EXPECT_EQ(blobs, (Names{"cangre_swf", "caracol_swf", "flash_swf", "death_swf", "gameOver_swf", "garbage_swf",
                            "garbage2_swf", "oil_swf", "patron2_swf", "patron1_swf", "patron3_swf", "patron4_swf",
                            "patron5_swf", "win_swf", "testObstacle_swf"}));
    EXPECT_EQ(Assets::fonts.names(), (Names{"DroidSans", "mainfont"}));
    EXPECT_TRUE(Assets::videos.names().empty());
    // 5 images + 11 sounds + 15 blobs + 2 fonts = 33; videos add none.
    EXPECT_EQ(Assets::images.names().size() + Assets::sounds.names().size() + blobs.size() +
                  Assets::fonts.names().size(),
              33u);
}

// Every listed file exists beside the game and every image is the size its description gives.
TEST_F(Catalogue, EveryAssetFileMatchesItsDescription)
{
    // Generic so that one lambda serves every list type; an ASSERT inside it leaves only the
    // lambda, ending the check of that one list.
    auto check = [](const auto& list)
    {
        for (const std::string& name : list.names())
        {
            SCOPED_TRACE(name);
            const AssetDescription* description = list.description(name);
            ASSERT_NE(description, nullptr);
            ASSERT_EQ(description->files.size(), 1u);
            auto bytes = kha::FileReader::read(description->files[0]);
            ASSERT_TRUE(bytes.has_value()) << description->files[0];
            if (description->type == "image")
            {
                // Only images are decoded; files of the other kinds only have to exist and be
                // readable.
                kha::KFile file = kha::KFile::read(*bytes, description->files[0]);
                EXPECT_EQ(file.width, description->original_width);
                EXPECT_EQ(file.height, description->original_height);
            }
        }
    };
    check(Assets::images);
    check(Assets::sounds);
    check(Assets::blobs);
    check(Assets::fonts);
}

TEST_F(Catalogue, LookupsOfWhatIsNotThereGiveNothing)
{
    auto image = kha::Image::create(4, 4);
    // No such member, or a member that holds no image.
    for (const std::string name : {"nothing", "backgroundName", "backgroundDescription", "Background", "cangre_swf"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Assets::images.get(name), nullptr);
        // setMember refuses any name that is not a slot, rather than storing the image anywhere.
        EXPECT_FALSE(Assets::images.setMember(name, image));
    }
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Assets::images.member("nothing")));
    // A suffix on a name the list does not hold matches nothing either.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Assets::images.member("nothingLoad")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Assets::videos.member("anything")));
    // "get" read by name is the same lookup.
    auto get = std::get<kha::_Assets::ImageList::Getter>(Assets::images.member("get"));
    EXPECT_EQ(get("nothing"), nullptr);

    // Storing into a slot by name.
    EXPECT_TRUE(Assets::images.setMember("tuto", image));
    EXPECT_EQ(Assets::images.get("tuto"), image);
    EXPECT_EQ(get("tuto"), image);
}

// The generator refuses an asset list it cannot turn into a catalogue, naming the line and the fault.
TEST(CatalogueGenerator, RefusesMalformedLists)
{
    struct Case
    {
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"picture a a.k 1 1", "unknown kind \"picture\""},
        {"image a a.k 10", "a image line has 5 fields, this one has 4"},
        {"sound a a.wav 10 10", "a sound line has 3 fields, this one has 5"},
        {"image a a.k 0 10", "image a: width and height must be whole numbers from 1 to 99999"},
        {"image a a.k 10 -3", "width and height must be whole numbers"},
        {"image a a.k 10 123456", "width and height must be whole numbers"},
        {"sound b a.wav", "the sound file a.wav gives the asset name a, not b"},
        {"blob a a.swf", "the blob file a.swf gives the asset name a_swf, not a"},
        {"sound 9a 9a.wav", "asset name \"9a\" is not an identifier"},
        {"sound a ../a.wav", "file name \"../a.wav\" is not a plain name with one extension"},
        {"sound a a.wav\nsound a a.wav", "member a of the sounds list is declared twice"},
        {"sound a a.wav\nsound aName aName.wav", "member aName of the sounds list is declared twice"},
        {"sound names names.wav", "member names of the sounds list is declared twice"},
    };
    const kit::TempFolder folder("zv-catalogue-generator");
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.line);
        const auto list = folder / "assets.list";
        // Every list has a "#" header line and then the case's line, so only the case's line
        // differs.
        std::ofstream(list) << "# kind name file\n" << item.line << "\n";
        const auto log = folder / "log.txt";
        // Both paths are quoted so spaces survive the shell, and stdout and stderr both go to the
        // log.
        const std::string command = std::string("\"") + ZV_CMAKE_COMMAND + "\" -DASSET_LIST=" + list.string() +
                                    " -DOUTPUT_DIR=" + (folder / "out").string() + " -P \"" + ZV_CATALOGUE_SCRIPT +
                                    "\" > " + log.string() + " 2>&1";
        // A malformed list must make the script exit with a nonzero status.
        EXPECT_NE(std::system(command.c_str()), 0);
        // CMake wraps its messages: compare with every run of white space made one space.
        std::ifstream in(log);
        std::string output;
        for (std::string word; in >> word;)
        {
            output += word + " ";
        }
        EXPECT_NE(output.find(item.message), std::string::npos) << output;
        // The message names the list file as well as the fault.
        EXPECT_NE(output.find("assets.list:"), std::string::npos) << output;
    }
}

} // namespace
