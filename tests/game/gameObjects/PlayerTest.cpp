/*
 * Tests the crab player on a fresh level built by LevelFixture: where its body starts, how the two
 * jets push and turn it, which keys, pad inputs and touches fire each jet, how level-ups change
 * its skin, and what its death leaves behind. Most tests drive the whole level with tick(), while
 * some call crab().update(STEP) to run the player's own update alone. Every case writes to the
 * shared Input singleton, and clearInput puts it back at rest so one case cannot leak into the
 * next. skin() reads the head clip's frame as the shown skin.
 */
#include "gameObjects/Player.h"

#include "com/framework/utils/Input.h"
#include "com/gEngine/display/Layer.h"
#include "extraSwf/display/Sprite.h"
#include "game/LevelFixture.h"
#include "game/WorldKit.h"
#include "lang/Error.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace
{

using com::framework::utils::Input;
using gameObjects::Player;

class PlayerTest : public gameTests::LevelFixture
{
protected:
    // body() dereferences the player's b2Body pointer, which death sets to null, so it is only
    // usable while the crab lives.
    Player& crab() { return *level->player; }
    b2Body& body() { return *level->player->player; }

    // Puts every input source the jets read back at rest: no keys, no touches, a unit screen
    // scale, and the first joystick's 20 buttons and 7 axes at 0. Without it, a key or trigger
    // left from the previous case would still fire a jet.
    void clearInput()
    {
        auto& input = *Input::i;
        input.mKeysDown.clear();
        input.activeTouchSpots = 0;
        input.mTouchPos = {};
        input.screenScale = {1.0f, 1.0f};
        for (int32_t index = 0; index < 20; ++index)
        {
            input.joysticks[0]->buttons.set(index, 0.0);
        }
        for (int32_t index = 0; index < 7; ++index)
        {
            input.joysticks[0]->axes.set(index, 0.0);
        }
    }

    // The head's frame is the skin: 0 at the start, the new level's frame after a level-up, and
    // the previous level's frame while it blinks.
    int32_t skin() { return crab().crab->getMovieClip("head")->timeline.currentFrame; }
};

TEST_F(PlayerTest, StartsAtItsPlaceWithACircleOfTheCrabsSize)
{
    // Positions are in metres at 30 pixels a metre, so 250, 200 pixels is 250/30, 200/30.
    EXPECT_FLOAT_EQ(body().GetPosition().x, 250.0f / 30);
    EXPECT_FLOAT_EQ(body().GetPosition().y, 200.0f / 30);
    EXPECT_EQ(body().GetType(), b2_dynamicBody);
    EXPECT_FALSE(body().IsFixedRotation());
    // A mass of pi r squared for a radius of 41/30 m means a density of 1.
    EXPECT_NEAR(body().GetMass(), std::numbers::pi * (41.0 / 30) * (41.0 / 30), 1e-4);
    EXPECT_EQ(Global::getUserData(body()), level->player.get());
    // The first drawn frame shows the crab where its constructor put it.
    EXPECT_EQ(crab().display->x, 0.0f);
    EXPECT_EQ(crab().x, 0.0);

    tick();
    // After a tick, x is the body's metres times 30 in float, widened to double, so it matches
    // that exact value and lies only near 250.
    EXPECT_EQ(crab().x, static_cast<double>(static_cast<float>(250.0f / 30 * 30)));
    EXPECT_EQ(crab().y, static_cast<double>(static_cast<float>(200.0f / 30 * 30)));
    EXPECT_NEAR(crab().x, 250.0, 1e-4);
    EXPECT_EQ(skin(), 0);
}

TEST_F(PlayerTest, BothJetsThrustStraightUpAndPassFifteenMetresASecondOnUpdate52)
{
    Input::i->onKeyDown(Player::KEY_LEFT_JET);
    Input::i->onKeyDown(Player::KEY_RIGHT_JET);
    const double mass = static_cast<double>(body().GetMass());
    double expected = 0;
    int32_t firstAbove = -1;
    for (int32_t update = 1; update <= 60; ++update)
    {
        tick();
        // Each update keeps 0.97 of the speed, then two 100 N jets add 200 / mass / 60 m/s, about
        // 0.57; the speed tends to about 18.9 m/s and first reaches 15 on update 52.
        expected = expected * 0.97 + 2 * 100.0 / mass / 60;
        const b2Vec2 velocity = body().GetLinearVelocity();
        SCOPED_TRACE(update);
        // Up is negative y on the screen, so the rising speed is -velocity.y; the two jets cancel
        // sideways and in turn.
        ASSERT_NEAR(-velocity.y, expected, 1e-3 * expected);
        ASSERT_NEAR(velocity.x, 0.0f, 1e-4f);
        ASSERT_NEAR(body().GetAngularVelocity(), 0.0f, 1e-4f);
        if (firstAbove < 0 && -velocity.y >= 15.0f)
        {
            firstAbove = update;
        }
    }
    EXPECT_EQ(firstAbove, 52);
    EXPECT_TRUE(crab().jetLActive);
    EXPECT_TRUE(crab().jetRActive);
}

// One jet's 100 N at 1.2 m from the centre is a torque of 120 N m whatever the angle; every update first
// keeps 0.9 of the angular velocity, then the physics step adds the torque's share.
TEST_F(PlayerTest, OneJetTurnsTheCrabAwayFromItsSideAgainstTheAngularDamping)
{
    struct Case
    {
        int32_t key;
        // Positive: clockwise on the screen (y down).
        double turn;
    };
    for (const Case& c : {Case{Player::KEY_LEFT_JET, 1.0}, Case{Player::KEY_RIGHT_JET, -1.0}})
    {
        SCOPED_TRACE(c.key);
        // Both cases share one body, so each starts level and at rest.
        body().SetTransform(body().GetPosition(), 0.0f);
        body().SetAngularVelocity(0.0f);
        // The angular velocity one update adds: 120 N m over the inertia, for a sixtieth of a
        // second, signed by the side.
        const double gain = c.turn * 120.0 / static_cast<double>(body().GetInertia()) / 60;
        Input::i->onKeyDown(c.key);
        double expected = 0;
        float before = 0.0f;
        for (int32_t update = 1; update <= 10; ++update)
        {
            SCOPED_TRACE(update);
            // Kept from the last loop pass so the display's rotation, which lags one physics step,
            // can be compared with it.
            before = body().GetAngle();
            tick();
            expected = expected * 0.9 + gain;
            ASSERT_NEAR(body().GetAngularVelocity(), expected, 1e-4 * std::abs(expected));
        }
        EXPECT_GT(c.turn * static_cast<double>(body().GetAngle()), 0.0);
        // The display shows the angle the previous physics step left.
        EXPECT_EQ(static_cast<float>(crab().display->rotation), before);
        // Released, the turn only fades.
        Input::i->onKeyUp(c.key);
        tick();
        // With no torque, the one tick only applies the 0.9 damping.
        EXPECT_NEAR(body().GetAngularVelocity(), expected * 0.9, 1e-4 * std::abs(expected));
    }
}

// Key 37 and right button 5 at exactly 1 fire the left jet, key 65 and left button 4 the right
// one; a trigger on axis 5 or 4 must pass 0.1, and a touch counts as left up to 640 once its x is
// scaled.
TEST_F(PlayerTest, JetsFireFromKeysPadAndTouchHalvesAtTheirThresholds)
{
    struct Case
    {
        const char* what;
        std::function<void(Input&)> set;
        bool left;
        bool right;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Input&) {}, false, false},
        {"left arrow", [](Input& in) { in.mKeysDown.push_back(37); }, true, false},
        {"A key", [](Input& in) { in.mKeysDown.push_back(65); }, false, true},
        {"RB at 1", [](Input& in) { in.joysticks[0]->buttons.set(5, 1.0); }, true, false},
        {"RB at 0.99", [](Input& in) { in.joysticks[0]->buttons.set(5, 0.99); }, false, false},
        {"LB at 1", [](Input& in) { in.joysticks[0]->buttons.set(4, 1.0); }, false, true},
        {"right trigger at 0.1", [](Input& in) { in.joysticks[0]->axes.set(5, 0.1); }, false, false},
        {"right trigger at 0.11", [](Input& in) { in.joysticks[0]->axes.set(5, 0.11); }, true, false},
        {"left trigger at 0.1", [](Input& in) { in.joysticks[0]->axes.set(4, 0.1); }, false, false},
        {"left trigger at 0.11", [](Input& in) { in.joysticks[0]->axes.set(4, 0.11); }, false, true},
        {"touch at scaled 640",
         [](Input& in)
         {
             // 1280 times 0.5 is 640, still the left half; 1281 in the next case gives 640.5, the
             // right half.
             in.screenScale.x = 0.5f;
             in.mTouchPos.set(0, 1280);
             in.activeTouchSpots = 1;
         },
         true, false},
        {"touch at scaled 640.5",
         [](Input& in)
         {
             in.screenScale.x = 0.5f;
             in.mTouchPos.set(0, 1281);
             in.activeTouchSpots = 1;
         },
         false, true},
        {"touch slots read by index, not by which are down",
         [](Input& in)
         {
             // Only slot 0 is read for one active touch, and it holds the cleared 0, so the left
             // jet fires even though slot 2 is at 900.
             in.mTouchPos.set(2, 900);
             in.activeTouchSpots = 1;
         },
         true, false},
        {"a slot past the stored ones reads 0",
         [](Input& in)
         {
             in.mTouchPos.set(0, 900);
             // Slot 0 at 900 fires the right jet, and the active slots past those stored read 0
             // and fire the left.
             in.activeTouchSpots = 40;
         },
         true, true},
        {"both keys",
         [](Input& in) {
             in.mKeysDown = {37, 65};
         },
         true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        clearInput();
        c.set(*Input::i);
        // Calls the player's update directly, so only its reading of the input is exercised, with
        // no physics step.
        crab().update(STEP);
        EXPECT_EQ(crab().jetLActive, c.left);
        EXPECT_EQ(crab().jetRActive, c.right);
    }
}

TEST_F(PlayerTest, ALevelUpShowsTheNewSkinThenBlinksEverySevenUpdatesAndSettlesAfter63)
{
    // Reset so the playing list holds only what the level-up starts.
    kha::audio2::Audio1::reset();
    crab().levelUp();
    EXPECT_EQ(gameTests::MixerNames().playing(), gameTests::SoundNames{"SFX_Powerup"});
    EXPECT_EQ(crab().level, 1);
    EXPECT_EQ(skin(), 1);
    for (int32_t update = 1; update <= 80; ++update)
    {
        crab().update(STEP);
        SCOPED_TRACE(update);
        // changeCounter counts blink steps of 7 updates, up to 9. Odd steps show the old skin and
        // even steps the new, and from update 63 it stays new: update 7 gives step 1 and skin 0,
        // update 14 gives step 2 and skin 1.
        const int32_t steps = std::min(update / 7, 9);
        const int32_t expected = update >= 63 || steps % 2 == 0 ? 1 : 0;
        ASSERT_EQ(skin(), expected);
        ASSERT_EQ(crab().changeCounter, steps);
    }
    // The second level-up shows frame 2, and its first blink step returns to frame 1.
    crab().levelUp();
    EXPECT_EQ(skin(), 2);
    for (int32_t update = 1; update <= 7; ++update)
    {
        crab().update(STEP);
    }
    EXPECT_EQ(skin(), 1);
}

TEST_F(PlayerTest, TheThirdAndFourthPowerUpsWinWithoutSoundOrBlink)
{
    // Set to 2 so that the next level-up is the third.
    crab().level = 2;
    const int32_t channelsBefore = playing(false);
    crab().levelUp();
    EXPECT_TRUE(level->startWin);
    const auto firstFlash = level->flash;
    ASSERT_NE(firstFlash, nullptr);
    // The counter jumps straight to its last step, so there is no blink, and the skin stays at
    // frame 0.
    EXPECT_EQ(crab().changeCounter, 9);
    EXPECT_EQ(skin(), 0);
    crab().levelUp();
    EXPECT_EQ(crab().level, 4);
    // The fourth level-up starts the win again with a new flash.
    EXPECT_NE(level->flash, firstFlash);
    EXPECT_EQ(playing(false), channelsBefore);
    EXPECT_EQ(skin(), 0);
}

TEST_F(PlayerTest, DeathLeavesTheDeathMovieWhereTheCrabWasAndRemovesTheBody)
{
    tick();
    // A turned body, so the death movie's rotation of 0 shows that it does not take the crab's
    // angle.
    body().SetTransform(b2Vec2(10.0f, 3.0f), 1.0f);
    tick();
    const int32_t bodies = level->world->GetBodyCount();
    Input::i->onKeyDown(Player::KEY_LEFT_JET);
    // soundLeft is only set after the key has been held for some ticks, so the loop waits for it,
    // up to 60 ticks.
    for (int32_t update = 0; update < 60 && !crab().soundLeft; ++update)
    {
        tick();
    }
    ASSERT_NE(crab().soundLeft, nullptr);
    // A local reference keeps the dead player reachable for the checks below.
    auto player = level->player;
    level->gameOver();
    tick();
    EXPECT_EQ(player->player, nullptr);
    EXPECT_EQ(level->world->GetBodyCount(), bodies - 1);
    const auto& children = level->layer->mChildren;
    EXPECT_EQ(std::find(children.begin(), children.end(), player->display), children.end());
    // The dead crab's own update ran once more in that tick, then its destroy.
    const float lastX = player->display->x;
    const float lastY = player->display->y;
    EXPECT_EQ(player->x, static_cast<double>(lastX));
    ASSERT_FALSE(children.empty());
    auto death = std::dynamic_pointer_cast<extraSwf::display::Sprite>(children.back());
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->name, "death_swf");
    EXPECT_EQ(death->x, lastX);
    EXPECT_EQ(death->y, lastY);
    EXPECT_EQ(death->rotation, 0.0);
    EXPECT_FALSE(death->timeline.loop);
    // Kept: the jet loop plays on after the death until the level is left, and x, y keep their last values.
    EXPECT_FALSE(player->soundLeft->get_finished());
    tick();
    EXPECT_EQ(player->x, static_cast<double>(lastX));
}

TEST_F(PlayerTest, AMissingClipIsReportedWithTheMovieAndTheClipName)
{
    // The head loses its name.
    const auto head = crab().crab->getMovieClip("head");
    ASSERT_NE(head, nullptr);
    // Placing the head again with no name makes the lookup by "head" fail.
    head->setInstaceInfo(extraSwf::swfDecoder::MovieClipProxy(head->baseSprite->id, head->depth, std::nullopt,
                                                              extraSwf::swfDecoder::PlaceType::Sprite));
    try
    {
        crab().changeSkin(1);
        // Reached only if changeSkin did not throw.
        ADD_FAILURE() << "no error";
    }
    catch (const lang::Error& error)
    {
        EXPECT_STREQ(error.what(), "Movie cangre_swf lacks the clip head");
    }
}

} // namespace
