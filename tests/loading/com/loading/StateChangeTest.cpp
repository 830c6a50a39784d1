/*
 * Checks two things about a state change in the simulation: a state's images and sounds are loaded
 * before its init runs, and leaving a state drops the previous state's resources. LoadingState
 * queues one ImageLoader for each image name and one SoundLoader for each sound name into the
 * batch the simulation hands to load. Its hooks let a test inspect the sprite registry, the
 * texture table and the sound map at load time and at init. Each test starts the simulation
 * through the fixture and checks the results after single frames.
 */
#include "com/loading/basicResources/ImageLoader.h"
#include "com/loading/basicResources/SoundLoader.h"
#include "kha/Image.h"
#include "kha/Sound.h"
#include "loading/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using com::basicDisplay::SpriteSheetDB;
using com::framework::Simulation;
using com::framework::utils::State;
using com::gEngine::GEngine;
using com::loading::basicResources::ImageLoader;
using com::loading::basicResources::SoundLoader;
using com::soundLib::SoundManager;

// A state that loads the given images and sounds and runs hooks in its load and init.
class LoadingState : public State
{
public:
    // Images are queued first and in list order, so in the first test "inicio" gets texture id 2
    // and "tuto" gets 3.
    std::vector<std::string> images;
    std::vector<std::string> sounds;
    // Runs before any loader is queued, so it sees whatever the previous state left behind.
    std::function<void()> beforeLoad;
    std::function<void()> onInit;

    // This method only queues loaders into batch; no resource is loaded inside it.
    void load(std::shared_ptr<com::loading::Resources> batch) override
    {
        if (beforeLoad)
        {
            beforeLoad();
        }
        for (const auto& name : images)
        {
            batch->resources.push_back(std::make_shared<ImageLoader>(name));
        }
        for (const auto& name : sounds)
        {
            batch->resources.push_back(std::make_shared<SoundLoader>(name));
        }
    }

    void init() override
    {
        if (onInit)
        {
            onInit();
        }
    }
};

using StateChange = loadingTests::GameFixture;

TEST_F(StateChange, SoundsAreDecodedAndPicturesRegisteredBeforeInit)
{
    auto first = std::make_shared<LoadingState>();
    first->images = {"inicio", "tuto"};
    first->sounds = {"dive", "SFX_Dead"};
    bool ready = false;
    // The checks run inside init, so they show the resources were ready before init and not just
    // by the end of the frame; a table length of 4 means two entries plus exactly these two
    // pictures.
    first->onInit = [&]
    {
        ready = SpriteSheetDB::get_i()->getData("inicio")->texturesID == 2 &&
                SpriteSheetDB::get_i()->getData("tuto")->texturesID == 3 && GEngine::i->mTextures.length() == 4;
        for (const char* name : {"dive", "SFX_Dead"})
        {
            auto sound = SoundManager::map[name];
            ready = ready && sound && sound->uncompressedData && !sound->uncompressedData->empty();
        }
    };
    // The factory returns the test's own shared state, so the test keeps a handle to the state the
    // simulation runs.
    start([first] { return first; });
    frame();
    EXPECT_TRUE(Simulation::i->initialized);
    EXPECT_TRUE(ready);
}

TEST_F(StateChange, LeavingAStateDropsItsTexturesAnimationsAndSounds)
{
    auto first = std::make_shared<LoadingState>();
    first->images = {"inicio", "tuto"};
    first->sounds = {"dive"};
    auto second = std::make_shared<LoadingState>();
    second->images = {"tuto"};
    second->sounds = {"win"};
    // Holds the first state's images after the table has dropped them, so the test can check that
    // they were unloaded.
    std::vector<std::shared_ptr<kha::Image>> leftBehind;
    bool emptyAtLoad = false;
    // Runs when the second state starts loading: by then the table must be back to its two fixed
    // entries, with no animation and no sound left registered.
    second->beforeLoad = [&]
    {
        emptyAtLoad = GEngine::i->mTextures.length() == 2 && SpriteSheetDB::get_i()->animations.empty() &&
                      SoundManager::map.empty();
    };
    start([first] { return first; });
    frame();
    ASSERT_EQ(GEngine::i->mTextures.length(), 4);
    leftBehind = {GEngine::i->getTexture(2), GEngine::i->getTexture(3)};
    // Entries 0 and 1 belong to no state; they must be the same objects after the change.
    const auto buffer = GEngine::i->getTexture(0);
    const auto blank = GEngine::i->getTexture(1);

    Simulation::i->changeState(second);
    frame();
    EXPECT_TRUE(emptyAtLoad);
    for (const auto& image : leftBehind)
    {
        EXPECT_FALSE(image->isLoaded());
    }
    EXPECT_EQ(GEngine::i->getTexture(0), buffer);
    EXPECT_EQ(GEngine::i->getTexture(1), blank);
    // The second state's own picture starts again at id 2; only its sound is registered.
    ASSERT_EQ(GEngine::i->mTextures.length(), 3);
    EXPECT_EQ(SpriteSheetDB::get_i()->getData("tuto")->texturesID, 2);
    // Only "tuto" is registered again; "inicio", which the first state also loaded, is gone.
    EXPECT_EQ(SpriteSheetDB::get_i()->animations.size(), 1u);
    EXPECT_EQ(SoundManager::map.size(), 1u);
    EXPECT_EQ(SoundManager::map.count("win"), 1u);
}

} // namespace
