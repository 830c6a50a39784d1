/*
 * Tests how ImageLoader and TilesheetLoader turn a catalogue image into an animation. They cut the
 * picture into tiles and build one frame and one bitmap per tile. They append the image to
 * GEngine's texture table and register the animation in SpriteSheetDB under the asset name. The
 * fixture writes extra pictures as .k files into a temporary folder and declares them in the
 * catalogue, so a test can choose the picture's size. update later rebinds the texture id and
 * copies each bitmap's UVs into its frame. createFrame is tested on its own, without the fixture.
 */
#include "com/loading/basicResources/TilesheetLoader.h"

#include "com/loading/basicResources/ImageLoader.h"
#include "kit/Errors.h"
#include "kit/KFileBytes.h"
#include "kit/TempFolder.h"
#include "loading/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using com::basicDisplay::SpriteSheetDB;
using com::framework::utils::State;
using com::gEngine::GEngine;
using com::loading::basicResources::ImageLoader;
using com::loading::basicResources::TilesheetLoader;
using Floats = std::vector<float>;

// A running simulation on an empty first state, so that loaders reach the registry and the texture table.
class TilesheetLoaderTest : public loadingTests::GameFixture
{
protected:
    // One frame of an empty state makes GEngine and the registry exist for the loaders to write
    // into.
    void SetUp() override
    {
        GameFixture::SetUp();
        start([] { return std::make_shared<State>(); });
        frame();
    }

    // Adds an image asset of that size, filled opaque grey, to the catalogue.
    void addPicture(const std::string& name, int32_t width, int32_t height)
    {
        const auto path = folder / (name + ".k");
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 128);
        const auto bytes = kit::kFile(width, height, "LZ4 ", pixels);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The description's width and height are the size the loader cuts by; the Slot member is
        // what get returns once the image is loaded.
        kha::Assets::images.add(kha::AssetDescription{name, {path.string()}, "image", width, height});
        kha::Assets::images.declareMember(name, kha::AssetMemberKind::Slot, name);
    }

    // Fails the test unless the callback has fired exactly once by the time load returns.
    static void load(TilesheetLoader& loader)
    {
        int reports = 0;
        loader.load([&] { ++reports; });
        EXPECT_EQ(reports, 1);
    }

    kit::TempFolder folder{"zv-tilesheet-test"};
};

// Copies the items out so whole vertex and UV lists compare with one EXPECT_EQ.
Floats floats(const lang::Array<float>& values)
{
    return values.items();
}

TEST_F(TilesheetLoaderTest, ImageBecomesOneFrameAnimationOfTheCatalogueSize)
{
    // ImageLoader takes its tile size from the catalogue description with no spacing, so the whole
    // image is one tile; nothing is built until load.
    ImageLoader loader("inicio");
    EXPECT_EQ(loader.tileWidth, 1280);
    EXPECT_EQ(loader.tileHeight, 720);
    EXPECT_EQ(loader.spacing, 0);
    EXPECT_EQ(loader.animation, nullptr);
    const int32_t texturesBefore = GEngine::i->mTextures.length();
    load(loader);

    const auto& animation = loader.animation;
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->name, "inicio");
    ASSERT_EQ(animation->frames.size(), 1u);
    const auto& frame = *animation->frames[0];
    // Corners in the order (0,0), (0,720), (1280,0), (1280,720); the UVs span 0 to 1 until update
    // gives each frame its bitmap's coordinates.
    EXPECT_EQ(floats(frame.vertexs), (Floats{0, 0, 0, 720, 1280, 0, 1280, 720}));
    EXPECT_EQ(floats(frame.UVs), (Floats{0, 0, 0, 1, 1, 0, 1, 1}));
    ASSERT_NE(frame.drawArea, nullptr);
    EXPECT_EQ(frame.drawArea->minX, 0);
    EXPECT_EQ(frame.drawArea->minY, 0);
    EXPECT_EQ(frame.drawArea->maxX, 1280);
    EXPECT_EQ(frame.drawArea->maxY, 720);
    EXPECT_TRUE(frame.alphas.empty());
    EXPECT_TRUE(frame.colortTransform.empty());
    ASSERT_NE(animation->labels, nullptr);
    EXPECT_TRUE(animation->labels->empty());
    EXPECT_EQ(animation->dummys, nullptr);

    ASSERT_EQ(loader.bitmaps.size(), 1u);
    const auto& bitmap = *loader.bitmaps[0];
    // A bitmap's name is the asset name followed by its frame index.
    EXPECT_EQ(bitmap.name, "inicio0");
    EXPECT_EQ(bitmap.x, 0);
    EXPECT_EQ(bitmap.y, 0);
    EXPECT_EQ(bitmap.width, 1280);
    EXPECT_EQ(bitmap.height, 720);
    EXPECT_EQ(bitmap.extrude, 0);

    // The image is the catalogue's slot, the new last entry of the texture table and the animation's texture.
    const auto image = kha::Assets::images.get("inicio");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(bitmap.image, image);
    EXPECT_EQ(GEngine::i->mTextures.length(), texturesBefore + 1);
    // The new texture's id is the table's old length, so the image went on the end.
    EXPECT_EQ(animation->texturesID, texturesBefore);
    EXPECT_EQ(GEngine::i->getTexture(animation->texturesID), image);
    EXPECT_EQ(SpriteSheetDB::get_i()->getData("inicio"), animation);
}

TEST_F(TilesheetLoaderTest, SheetIsCutRowByRowWithSpacing)
{
    addPicture("sheet", 100, 50);
    // Each bitmap is the tile plus the spacing on both sides, 20 + 2 * 2 = 24, extruded by the
    // spacing; 4 * 24 = 96 fits in 100 and 2 * 24 = 48 fits in 50.
    TilesheetLoader loader("sheet", 20, 20, 2);
    load(loader);

    // A pitch of 24: 4 columns and 2 rows (the rest of the picture is dropped).
    ASSERT_EQ(loader.animation->frames.size(), 8u);
    ASSERT_EQ(loader.bitmaps.size(), 8u);
    for (size_t index = 0; index < 8; ++index)
    {
        SCOPED_TRACE(index);
        const auto& bitmap = *loader.bitmaps[index];
        EXPECT_EQ(bitmap.name, "sheet" + std::to_string(index));
        // Indices run along a row first: index 5 is column 1 of row 1, at (24, 24).
        EXPECT_EQ(bitmap.x, 24 * static_cast<int32_t>(index % 4));
        EXPECT_EQ(bitmap.y, 24 * static_cast<int32_t>(index / 4));
        EXPECT_EQ(bitmap.width, 24);
        EXPECT_EQ(bitmap.height, 24);
        EXPECT_EQ(bitmap.extrude, 2);
        // Frame vertices use the 20 pixel tile, not the padded 24.
        EXPECT_EQ(floats(loader.animation->frames[index]->vertexs), (Floats{0, 0, 0, 20, 20, 0, 20, 20}));
    }
    EXPECT_EQ(SpriteSheetDB::get_i()->getData("sheet"), loader.animation);

    // update rebinds the texture and gives each frame its bitmap's coordinates.
    loader.bitmaps[5]->minUV = {0.25, 0.5};
    loader.bitmaps[5]->maxUV = {0.5, 1.0};
    loader.update(7);
    EXPECT_EQ(loader.animation->texturesID, 7);
    EXPECT_EQ(floats(loader.animation->frames[5]->UVs), (Floats{0.25f, 0.5f, 0.25f, 1, 0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(floats(loader.animation->frames[0]->UVs), (Floats{0, 0, 0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(loader.getBitmaps(), loader.bitmaps);
}

TEST_F(TilesheetLoaderTest, PictureSmallerThanOneCellGivesAnAnimationWithoutFrames)
{
    // A 10 pixel picture holds no 20 pixel tile either way, so there are zero columns and rows;
    // the image is still appended and the empty animation registered.
    addPicture("small", 10, 10);
    TilesheetLoader loader("small", 20, 20, 0);
    const int32_t texturesBefore = GEngine::i->mTextures.length();
    load(loader);
    EXPECT_TRUE(loader.animation->frames.empty());
    EXPECT_TRUE(loader.bitmaps.empty());
    EXPECT_EQ(SpriteSheetDB::get_i()->getData("small"), loader.animation);
    EXPECT_EQ(GEngine::i->mTextures.length(), texturesBefore + 1);
}

TEST_F(TilesheetLoaderTest, EmptyTileIsRefusedNamingTheAsset)
{
    addPicture("sheet", 100, 50);
    struct Case
    {
        int32_t width;
        int32_t height;
        int32_t spacing;
    };
    // A width or height of zero or below is refused whatever the spacing, and so is a positive
    // size with a negative spacing, as height 4 with spacing -2.
    for (const Case& item : {Case{0, 20, 0}, Case{20, 0, 0}, Case{0, 0, 2}, Case{-4, 20, 1}, Case{20, 4, -2}})
    {
        SCOPED_TRACE(lang::cat(item.width, " x ", item.height, " spacing ", item.spacing));
        TilesheetLoader loader("sheet", item.width, item.height, item.spacing);
        int reports = 0;
        // The message is caught; the callback must not fire and no animation may be kept.
        const std::string error = kit::errorOf([&] { loader.load([&] { ++reports; }); });
        EXPECT_NE(error.find("Tile sheet sheet has a tile size of"), std::string::npos) << error;
        EXPECT_EQ(reports, 0);
        EXPECT_EQ(loader.animation, nullptr);
    }
    // After every refusal nothing is registered and the table still holds only its two entries, so
    // the checks come before the image is appended.
    EXPECT_TRUE(SpriteSheetDB::get_i()->animations.empty());
    EXPECT_EQ(GEngine::i->mTextures.length(), 2);
    // An image loader for a name the catalogue does not list has no size either.
    ImageLoader unknown("nothing");
    EXPECT_NE(kit::errorOf([&] { unknown.load([] {}); }).find("Tile sheet nothing"), std::string::npos);
}

TEST(TilesheetLoaderFrames, CreateFrameStraightAndRotated)
{
    struct Case
    {
        bool rotated;
        Floats vertexs;
        double maxX;
        double maxY;
    };
    const Case cases[] = {{false, {10, 20, 10, 60, 40, 20, 40, 60}, 40, 60},
                          {true, {10, 50, 50, 50, 10, 20, 50, 20}, 50, 50}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.rotated);
        // Tile at (10, 20), 30 wide and 40 high: straight, it reaches (40, 60); rotated, width and
        // height swap, so it reaches (50, 50), and its corners are listed in a turned order while
        // the UVs stay the same.
        auto frame = TilesheetLoader::createFrame(10, 20, 30, 40, item.rotated);
        EXPECT_EQ(floats(frame->vertexs), item.vertexs);
        EXPECT_EQ(floats(frame->UVs), (Floats{0, 0, 0, 1, 1, 0, 1, 1}));
        EXPECT_EQ(frame->drawArea->minX, 10);
        EXPECT_EQ(frame->drawArea->minY, 20);
        EXPECT_EQ(frame->drawArea->maxX, item.maxX);
        EXPECT_EQ(frame->drawArea->maxY, item.maxY);
        EXPECT_FALSE(frame->canInterpolate);
    }
}

} // namespace
