/*
 * Drives Box2DCollision::beginContact with two FakeBody objects on a loaded level: crab carries
 * the player, and other carries the garbage, snail power-up or oil under test. Each contact is
 * tried with the crab as the first and as the second body. The result is read from the object's
 * flags and from the mixer's playing non-looping sounds, with the mixer reset between cases.
 */
#include "box2d/Box2DCollision.h"

#include "game/LevelFixture.h"
#include "game/WorldKit.h"
#include "com/gEngine/display/Layer.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "gameObjects/Garbage.h"
#include "gameObjects/ObstacleGenerator.h"
#include "gameObjects/Oil.h"
#include "gameObjects/Player.h"
#include "gameObjects/PowerUp.h"

namespace gameTests
{

namespace
{

class Box2DCollisionTest : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // A test obstacle is loaded and turned into a pattern, so the generator's newest child can
        // be taken as the garbage.
        extraSwf::SwfLoader("testObstacle_swf", 2.0, 0.1).load([] {});
        level->obstacleGenerator->createPattern(std::make_shared<extraSwf::display::Sprite>("testObstacle_swf"), 0);
        garbage = std::dynamic_pointer_cast<gameObjects::Garbage>(level->obstacleGenerator->mChildren.back());
        snail = std::make_shared<gameObjects::PowerUp>(level->layer);
        crab.userData = level->player.get();
    }

    void contact(bool crabFirst)
    {
        if (crabFirst)
        {
            box2d::Box2DCollision::beginContact(crab, other);
        }
        else
        {
            box2d::Box2DCollision::beginContact(other, crab);
        }
    }

    FakeBody crab;
    FakeBody other;
    std::shared_ptr<gameObjects::Garbage> garbage;
    std::shared_ptr<gameObjects::PowerUp> snail;
};

TEST_F(Box2DCollisionTest, GarbageBreaksFromFifteenMetresASecond)
{
    struct Case
    {
        double vx, vy;
        bool breaks;
    };
    // Breaking depends on the speed's magnitude, not its sign. (9, 12) has length 15 and breaks,
    // while (9, 11.9) is about 14.92 and does not; -15 breaks like 15.
    const Case cases[] = {{15, 0, true}, {14.9, 0, false}, {-15, 0, true}, {9, 12, true}, {9, 11.9, false}};
    for (bool crabFirst : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.vx << ", " << c.vy << (crabFirst ? " crab A" : " crab B"));
            // Cleared before each case, so a break from the case before cannot pass for this one.
            garbage->explode = false;
            crab.vx = c.vx;
            crab.vy = c.vy;
            other.userData = garbage.get();
            contact(crabFirst);
            EXPECT_EQ(garbage->explode, c.breaks);
            EXPECT_EQ(MixerNames().playing(false), c.breaks ? SoundNames{"SFX_ObstaCULO"} : SoundNames{});
            kha::audio2::Audio1::reset();
        }
    }
}

TEST_F(Box2DCollisionTest, SnailIsTakenEitherWay)
{
    for (bool crabFirst : {true, false})
    {
        SCOPED_TRACE(crabFirst);
        kha::audio2::Audio1::reset();
        // Revived so the second order can take the same snail again.
        snail->mIsDead = false;
        const int32_t before = level->player->level;
        other.userData = snail.get();
        contact(crabFirst);
        EXPECT_EQ(level->player->level, before + 1);
        EXPECT_TRUE(snail->isDead());
        EXPECT_EQ(MixerNames().playing(false), SoundNames{"SFX_Powerup"});
    }
}

TEST_F(Box2DCollisionTest, OilKillsUnlessTheWinHasStarted)
{
    for (bool winning : {true, false})
    {
        SCOPED_TRACE(winning);
        kha::audio2::Audio1::reset();
        level->startWin = winning;
        other.userData = level->oil.get();
        // The contact order also varies with the flag. SFX_Dead plays either way, but only without
        // a started win does the player die and the oil's advanceFast get set.
        contact(!winning);
        EXPECT_EQ(MixerNames().playing(false), SoundNames{"SFX_Dead"});
        EXPECT_EQ(level->player->isDead(), !winning);
        EXPECT_EQ(level->oil->advanceFast, !winning);
    }
}

TEST_F(Box2DCollisionTest, ContactsWithoutTheCrabDoNothing)
{
    FakeBody nothing;
    FakeBody oil;
    oil.userData = level->oil.get();
    FakeBody box;
    box.userData = garbage.get();
    box.vx = 20;
    FakeBody swimmer;
    swimmer.userData = snail.get();
    const std::pair<const FakeBody*, const FakeBody*> pairs[] = {
        {&oil, &box}, {&oil, &swimmer}, {&swimmer, &box}, {&box, &nothing}, {&nothing, &nothing}};
    // The crab is fast enough to break garbage, so a break here could only come from a contact
    // without the crab.
    crab.vx = 20;
    for (const auto& [a, b] : pairs)
    {
        box2d::Box2DCollision::beginContact(*a, *b);
    }
    // A crab touching a body with no user data changes nothing either.
    box2d::Box2DCollision::beginContact(crab, nothing);
    EXPECT_FALSE(garbage->explode);
    EXPECT_FALSE(snail->isDead());
    EXPECT_FALSE(level->player->isDead());
    EXPECT_FALSE(level->oil->advanceFast);
    EXPECT_EQ(MixerNames().playing(), SoundNames{"dive"}); // the music only
}

} // namespace

} // namespace gameTests
