/*
 * Tests the snail power-up on a level from LevelFixture. It is created 1000 px ahead of the crab,
 * moving right at 200 px a second as a sensor body. Each update it bobs on a sine wave of 180 px
 * and dies once it is more than 2000 px from the crab on either side, and destroy removes both its
 * body and its picture.
 */
#include "gameObjects/PowerUp.h"

#include "game/LevelFixture.h"
#include "game/WorldKit.h"
#include "com/gEngine/display/Layer.h"
#include "extraSwf/display/Sprite.h"
#include "gameObjects/Player.h"

#include <algorithm>
#include <cmath>

namespace gameTests
{

namespace
{

using PowerUpTest = LevelFixture;

TEST_F(PowerUpTest, LostBeyondTwoThousandPixelsEitherWay)
{
    struct Case
    {
        double crabX; // the snail's body at x 0
        bool dies;
    };
    // Exactly 2000 px away on either side it lives; half a pixel further it dies.
    const Case cases[] = {{2000, false}, {2000.5, true}, {-2000, false}, {-2000.5, true}, {0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.crabX);
        auto snail = std::make_shared<gameObjects::PowerUp>(level->layer);
        auto body = std::make_shared<FakeBody>();
        snail->body = body;
        Global::player->x = c.crabX;
        snail->update(STEP);
        EXPECT_EQ(snail->isDead(), c.dies);
        // The wave still moves it in the update that finds it lost.
        EXPECT_DOUBLE_EQ(body->y * 30, 180 * std::sin(STEP));
        snail->destroy();
    }
}

TEST_F(PowerUpTest, StartsAheadOfTheCrabAndSwimsOnItsWave)
{
    Global::player->x = 250;
    const int32_t bodies = level->world->GetBodyCount();
    auto snail = std::make_shared<gameObjects::PowerUp>(level->layer);
    EXPECT_EQ(level->world->GetBodyCount(), bodies + 1);
    // The crab at 250 px plus 1000 ahead gives 1250.
    EXPECT_NEAR(snail->player->GetPosition().x * 30, 1250, 1e-3);
    EXPECT_NEAR(snail->player->GetLinearVelocity().x * 30, 200, 1e-3);
    EXPECT_TRUE(snail->player->GetFixtureList()->IsSensor());
    EXPECT_EQ(Global::getUserData(*snail->player), snail.get());

    snail->update(STEP);
    EXPECT_NEAR(snail->display->y, 180 * std::sin(STEP), 1e-3);
    EXPECT_NEAR(snail->display->x, 1250, 1e-3);

    snail->destroy();
    EXPECT_EQ(level->world->GetBodyCount(), bodies);
    const auto& shown = level->layer->mChildren;
    EXPECT_EQ(std::find(shown.begin(), shown.end(), snail->display), shown.end());
}

} // namespace

} // namespace gameTests
