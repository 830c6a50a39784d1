/*
 * Checks the oil slick that trails the crab, with d the crab's x minus the slick's x in pixels. In
 * a normal run the slick's looping sound plays only under 1000 behind, camera shake and both
 * volumes scale with d under 1000, and a slick more than 2000 behind is moved up to 2000; after
 * game over it gains speed each update, its volume follows its lead over the crab, and it finishes
 * once well past. exactSlick puts a FakeBody into the slick so its position is exact, and moves
 * the crab.
 */
#include "gameObjects/Oil.h"

#include "game/LevelFixture.h"
#include "game/WorldKit.h"
#include "com/gEngine/display/Camera.h"
#include "com/soundLib/SoundManager.h"
#include "extraSwf/display/Sprite.h"
#include "gameObjects/Player.h"

#include <optional>

namespace gameTests
{

namespace
{

using com::soundLib::SoundManager;

class OilTest : public LevelFixture
{
protected:
    // The level's slick on an exact body at x 0, the crab at crabX: d = crabX.
    std::shared_ptr<FakeBody> exactSlick(double crabX)
    {
        auto body = std::make_shared<FakeBody>();
        // Body x is in metres; the tests multiply by 30 for pixels.
        level->oil->body = body;
        Global::player->x = crabX;
        return body;
    }
};

TEST_F(OilTest, NormalRunAtTheDistanceEdges)
{
    struct Case
    {
        double d;
        bool sound;
        std::optional<double> jumpsTo; // pixels behind the crab after the update
    };
    // The sound runs only for d under 1000 (999 and -10 yes, 1000 no); the slick moves up only
    // past 2000, so 2000 stays and both 2000.5 and 50000 end 2000 behind.
    const Case cases[] = {
        {999, true, std::nullopt},   {1000, false, std::nullopt}, {1999, false, std::nullopt},
        {2000, false, std::nullopt}, {2000.5, false, 2000.0},     {50000, false, 2000.0},
        {-10, true, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.d);
        // Start each case with the sound running, so a far case shows it stopping.
        auto body = exactSlick(500);
        level->oil->update(STEP);
        // Kept to check the old channel after the update drops or keeps it.
        auto channel = level->oil->audio;
        ASSERT_NE(channel, nullptr);

        body = exactSlick(c.d);
        level->oil->update(STEP);
        EXPECT_EQ(level->oil->audio != nullptr, c.sound);
        // Stopping the sound finishes the channel, not only clears the field.
        EXPECT_EQ(channel->get_finished(), !c.sound);
        // Without a jump the slick stays put, so the gap is still d.
        EXPECT_DOUBLE_EQ(Global::player->x - body->x * 30, c.jumpsTo.value_or(c.d));
        EXPECT_FLOAT_EQ(level->oil->display->x, static_cast<float>(body->x * 30));
        EXPECT_FLOAT_EQ(level->oil->display->y, -360.0f);
    }
}

TEST_F(OilTest, NearSlickShakesAndFadesTheMusic)
{
    // Under 1000, shake is 10 × (1 - d / 1000), sound volume 1 - d / 1000 and music d / 1000: d =
    // 900 gives 1, 0.1 and 0.9.
    struct Case
    {
        double d;
        double shake, volume, music;
    };
    // Past the crab counts as 0.01 pixels behind.
    const Case cases[] = {{500, 5, 0.5, 0.5}, {900, 1, 0.1, 0.9}, {-300, 10 * (1 - 0.00001), 1 - 0.00001, 0.00001}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.d);
        exactSlick(c.d);
        level->oil->update(STEP);
        EXPECT_NEAR(Global::camera->mMaxShakeX, c.shake, 1e-9);
        EXPECT_NEAR(Global::camera->mMaxShakeY, c.shake, 1e-9);
        EXPECT_DOUBLE_EQ(Global::camera->mTime, 1.0);
        EXPECT_NEAR(level->oil->audio->get_volume(), c.volume, 1e-6);
        EXPECT_NEAR(SoundManager::music->get_volume(), c.music, 1e-6);
    }
    // Falling back beyond 1000 leaves the music where it was.
    exactSlick(1500);
    level->oil->update(STEP);
    EXPECT_NEAR(SoundManager::music->get_volume(), cases[2].music, 1e-6);
}

TEST_F(OilTest, FastRunVolumeStopsAtZeroAndFinishesPastTheCrab)
{
    struct Case
    {
        double bodyPixels; // slick's x, crab at 0; the update first adds 1/3 m/s, which moves nothing here
        double volume;
        bool finish;
    };
    // Volume is 1 minus the slick's lead over the crab per 1000, floored at 0 and above 1 while
    // behind: -500 gives 1.5, 900 gives 0.1; 1500 ahead finishes and stops the body.
    const Case cases[] = {{-500, 1.5, false}, {0, 1, false}, {900, 0.1, false}, {1000, 0, false}, {1500, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bodyPixels);
        // Reset each case, since a finishing case leaves it set.
        level->oil->finish = false;
        level->oil->advanceFast = true;
        auto body = exactSlick(0);
        // Set after exactSlick, which made the body.
        body->x = c.bodyPixels / 30;
        body->vx = 2;
        level->oil->update(STEP);
        EXPECT_DOUBLE_EQ(body->vx, c.finish ? 0 : 2 + 1.0 / 3);
        EXPECT_EQ(level->oil->finish, c.finish);
        ASSERT_NE(level->oil->audio, nullptr);
        EXPECT_NEAR(level->oil->audio->get_volume(), c.volume, 1e-6);
    }
    // Finished: nothing moves any more.
    const float shownAt = level->oil->display->x;
    exactSlick(-5000);
    level->oil->update(STEP);
    EXPECT_EQ(level->oil->display->x, shownAt);
}

TEST_F(OilTest, FirstUpdateOfTheLevelAtSevenHundredSeventy)
{
    tick();
    // 770 behind gives shake 10 × 0.23 = 2.3, sound volume 0.23 and music 0.77, the same rule as
    // the near-slick test.
    EXPECT_NEAR(Global::player->x - static_cast<double>(level->oil->display->x), 770, 1e-3);
    EXPECT_NEAR(Global::camera->mMaxShakeX, 2.3, 1e-4);
    EXPECT_NEAR(Global::camera->mMaxShakeY, 2.3, 1e-4);
    ASSERT_NE(level->oil->audio, nullptr);
    EXPECT_NEAR(level->oil->audio->get_volume(), 0.23, 1e-5);
    EXPECT_NEAR(SoundManager::music->get_volume(), 0.77, 1e-5);
    MixerNames mixer;
    EXPECT_TRUE(mixer.isPlaying("SFX_Petroleo"));
    EXPECT_TRUE(mixer.isPlaying("dive"));
    // It creeps at 50 pixels a second.
    const float before = level->oil->display->x;
    tick();
    // One update moves 50 / 60 pixels, a sixtieth of a second at 50 pixels a second.
    EXPECT_NEAR(level->oil->display->x - before, 50.0 / 60, 1e-3);
}

TEST_F(OilTest, FastRunGainsAThirdOfAMetrePerSecondEachUpdate)
{
    tick();
    // From here each update adds a third of a metre per second to the slick's body.
    level->gameOver();
    double speed = level->oil->player->GetLinearVelocity().x;
    for (int k = 0; k < 10; ++k)
    {
        tick();
        const double now = level->oil->player->GetLinearVelocity().x;
        EXPECT_NEAR(now - speed, 1.0 / 3, 1e-5);
        speed = now;
    }
}

} // namespace

} // namespace gameTests
