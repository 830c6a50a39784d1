/*
 * Tests SoundLoader alone and inside a Resources batch, on top of a simulation running an empty
 * state so the sound map and sprite registry exist. Both loads finish within the call: each
 * callback has already run by the time load returns.
 */
#include "com/loading/basicResources/SoundLoader.h"

#include "com/loading/Resources.h"
#include "com/loading/basicResources/ImageLoader.h"
#include "kha/Sound.h"
#include "loading/GameFixture.h"

#include <gtest/gtest.h>

namespace
{

using com::framework::utils::State;
using com::loading::Resources;
using com::loading::basicResources::ImageLoader;
using com::loading::basicResources::SoundLoader;
using com::soundLib::SoundManager;

class SoundLoaderTest : public loadingTests::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        start([] { return std::make_shared<State>(); });
        frame();
    }
};

TEST_F(SoundLoaderTest, RegistersAndDecodesBeforeReporting)
{
    SoundLoader loader("dive");
    int reports = 0;
    bool registeredAtReport = false;
    // The checks run inside the report, so the sound must already be registered and decoded at
    // that moment.
    loader.load(
        [&]
        {
            ++reports;
            auto sound = SoundManager::map["dive"];
            registeredAtReport = sound && sound->uncompressedData && !sound->uncompressedData->empty();
        });
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(registeredAtReport);
    // After it reports, the loader keeps no callback.
    EXPECT_EQ(loader.onLoad, nullptr);
    ASSERT_EQ(SoundManager::map.count("dive"), 1u);
    // The map holds the catalogue's own sound object.
    EXPECT_EQ(SoundManager::map["dive"], kha::Assets::sounds.get("dive"));
}

TEST_F(SoundLoaderTest, BatchOfAnImageAndASoundCompletesInsideLoad)
{
    Resources batch;
    batch.add(std::make_shared<ImageLoader>("tuto"));
    batch.add(std::make_shared<SoundLoader>("win"));
    int finished = 0;
    // Both loaders finish inside load, so the batch's callback runs exactly once and counts both.
    batch.load([&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(batch.loadedCount, 2);
    EXPECT_EQ(SoundManager::map.count("win"), 1u);
    EXPECT_EQ(com::basicDisplay::SpriteSheetDB::get_i()->getData("tuto")->frames.size(), 1u);
}

} // namespace
