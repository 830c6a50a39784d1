#include "gameObjects/LevelWalls.h"

#include "com/framework/utils/Input.h"
#include "game/LevelFixture.h"
#include "gameObjects/Player.h"

#include <box2d/box2d.h>

#include <numbers>

namespace gameTests
{

namespace
{

using com::framework::utils::Input;
using gameObjects::Player;

class LevelWallsTest : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        for (const auto& child : level->mChildren)
        {
            if (auto found = std::dynamic_pointer_cast<gameObjects::LevelWalls>(child))
            {
                walls = found->player;
            }
        }
        ASSERT_NE(walls, nullptr);
    }

    b2Body& crabBody() { return *level->player->player; }

    b2Body* walls = nullptr;
};

TEST_F(LevelWallsTest, AFloorAndACeilingOfTwelveEightyByTwentyPixels365PixelsFromTheMiddle)
{
    EXPECT_EQ(walls->GetType(), b2_kinematicBody);
    EXPECT_TRUE(walls->IsFixedRotation());
    EXPECT_EQ(Global::getUserData(*walls), nullptr);
    EXPECT_EQ(walls->GetLinearVelocity(), b2Vec2(static_cast<float>(50.0 / 30), 0.0f));
    struct Case
    {
        const char* wall;
        double top, bottom; // pixels, y down, in the body's coordinates
        float density;
    };
    const Case cases[] = {{"floor", 355, 375, 1.0f}, {"ceiling", -375, -355, 0.0f}};
    int32_t fixtures = 0;
    for (const b2Fixture* fixture = walls->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        ++fixtures;
        ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
        const auto& box = *static_cast<const b2PolygonShape*>(fixture->GetShape());
        const Case& c = box.m_centroid.y > 0 ? cases[0] : cases[1];
        SCOPED_TRACE(c.wall);
        EXPECT_EQ(fixture->GetDensity(), c.density);
        EXPECT_FALSE(fixture->IsSensor());
        b2AABB bounds;
        box.ComputeAABB(&bounds, b2Transform(b2Vec2_zero, b2Rot(0.0f)), 0);
        // The bounds include the polygon's skin.
        const double skin = b2_polygonRadius * 30;
        EXPECT_NEAR(bounds.lowerBound.x * 30, -640 - skin, 1e-3);
        EXPECT_NEAR(bounds.upperBound.x * 30, 640 + skin, 1e-3);
        EXPECT_NEAR(bounds.lowerBound.y * 30, c.top - skin, 1e-3);
        EXPECT_NEAR(bounds.upperBound.y * 30, c.bottom + skin, 1e-3);
    }
    EXPECT_EQ(fixtures, 2);
}

// The crab's update sets the walls' x to its own; the physics step then moves them on at their speed.
TEST_F(LevelWallsTest, KeptAtTheCrabsXThenMovedOnAt50PixelsASecond)
{
    Input::i->onKeyDown(Player::KEY_LEFT_JET);
    for (int32_t update = 1; update <= 30; ++update)
    {
        SCOPED_TRACE(update);
        tick();
        ASSERT_NEAR(walls->GetPosition().x * 30, level->player->x + 50.0 / 60, 1e-3);
        ASSERT_EQ(walls->GetPosition().y, 0.0f);
        ASSERT_EQ(walls->GetAngle(), 0.0f);
    }
}

// Both jets drive the crab into a wall (turned over for the floor): it comes to rest against the inner face
// 355 pixels from the middle, 41 pixels away, and the moving wall carries it along at the wall's speed.
TEST_F(LevelWallsTest, TheCrabRestsAgainstTheCeilingAndTheFloorAndIsCarriedAlong)
{
    // Box2D gives polygons a skin and lets bodies overlap by the linear slop.
    const double skin = (b2_polygonRadius - b2_linearSlop) * 30;
    struct Case
    {
        const char* wall;
        float angle;
        double restY;
    };
    const Case cases[] = {{"ceiling", 0.0f, -314 + skin}, {"floor", std::numbers::pi_v<float>, 314 - skin}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wall);
        TearDown();
        SetUp();
        crabBody().SetTransform(crabBody().GetPosition(), c.angle);
        Input::i->mKeysDown = {Player::KEY_LEFT_JET, Player::KEY_RIGHT_JET};
        for (int32_t update = 0; update < 300; ++update)
        {
            tick();
        }
        EXPECT_NEAR(level->player->y, c.restY, 1e-3);
        EXPECT_NEAR(crabBody().GetLinearVelocity().x, 50.0 / 30, 0.01);
    }
}

} // namespace

} // namespace gameTests
