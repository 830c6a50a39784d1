/*
 * Checks that the obstacle generator places a pattern from a movie ahead of its x whenever x has
 * moved more than the interval past the last creation, drops patterns far behind along with their
 * bodies, turns the pattern's marker clips into hidden boxes and garbage with debris, and reports
 * malformed patterns by name. SetUp loads the test movie, then gives a new generator its own layer
 * and an interval of 1500 and adds it to the level. Tests drive it through step and read physics
 * effects from the world's body count, which each complete pattern raises by two.
 */
#include "gameObjects/ObstacleGenerator.h"

#include "game/LevelFixture.h"
#include "game/WorldKit.h"
#include "com/gEngine/display/Layer.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "extraSwf/SwfData.h"
#include "gameObjects/Garbage.h"
#include "gameObjects/Obstacle.h"
#include "kha/Assets.h"
#include "kit/MovieCopy.h"
#include "lang/Error.h"

#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace gameTests
{

namespace
{

using extraSwf::display::Sprite;
using gameObjects::ObstacleGenerator;

class ObstacleGeneratorTest : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // A pattern with one marker of each kind: "collision" (100, 0, 100, 200), "garbage" (300, 300, 80, 120)
        // and "other".
        extraSwf::SwfLoader("testObstacle_swf", 2.0, 0.1).load([] {});
        // A layer of its own lets the removal test see it empty; 1500 is the creation interval
        // traced in the first test.
        generator = std::make_shared<ObstacleGenerator>(std::make_shared<com::gEngine::display::Layer>(), 1500);
        level->addChild(generator);
    }

    // Each call is one pass of update with the generator at x.
    void step(double x)
    {
        generator->x = x;
        generator->update(STEP);
    }

    std::shared_ptr<ObstacleGenerator> generator;
};

TEST_F(ObstacleGeneratorTest, PlacesAPatternEachTimeTheCrabHasGoneMoreThanTheInterval)
{
    struct Case
    {
        double x;
        int32_t patterns;
        double lastPosX;
    };
    // A pattern goes 1500 ahead of x once x is more than 1500 past the last creation: 0 places one
    // at 1500, 1501 places one at 3001, 3000 is only 1499 past 1501, and 3001.5 is 1500.5 past, so
    // one lands at 4501.5.
    const Case cases[] = {{0, 1, 1500}, {1500, 1, 1500}, {1501, 2, 3001}, {3000, 2, 3001}, {3001.5, 3, 4501.5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        step(c.x);
        ASSERT_EQ(static_cast<int32_t>(generator->obstacles.size()), c.patterns);
        EXPECT_EQ(generator->obstacles.back()->posX, c.lastPosX);
        // The pattern is the last child of its obstacle's display container, after any debris.
        const auto& pattern = generator->obstacles.back()->displays->mChildren.back();
        EXPECT_EQ(pattern->x, static_cast<float>(c.lastPosX));
        EXPECT_EQ(pattern->y, -360.0f);
    }
}

TEST_F(ObstacleGeneratorTest, RemovesPatternsMoreThanTwoThousandPixelsBehind)
{
    // Made directly at 0, 1 and 500, so no interval check decides where they go.
    generator->createPattern(std::make_shared<Sprite>("testObstacle_swf"), 0);
    generator->createPattern(std::make_shared<Sprite>("testObstacle_swf"), 1);
    generator->createPattern(std::make_shared<Sprite>("testObstacle_swf"), 500);
    const int32_t bodies = level->world->GetBodyCount();
    struct Case
    {
        double x;
        int32_t left;
    };
    // 2000 behind stays; beyond goes, several in one update.
    const Case cases[] = {{2000, 3}, {2001, 2}, {2001, 2}, {2002, 1}, {2500.5, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        // Moving the last creation along with x keeps the interval from being exceeded, so no new
        // pattern can raise the count: 2000 is exactly 2000 past 0 and keeps all three, 2001 drops
        // the one at 0, its repeat drops nothing, 2002 drops the one at 1, and 2500.5 drops the
        // one at 500.
        generator->lastCreation = c.x;
        step(c.x);
        ASSERT_EQ(static_cast<int32_t>(generator->obstacles.size()), c.left);
        // Each pattern takes its pillar and its never-hit garbage box with it.
        EXPECT_EQ(level->world->GetBodyCount(), bodies - 2 * (3 - c.left));
    }
    // The removed patterns' displays have left the generator's layer as well.
    EXPECT_EQ(generator->layer->mChildren.size(), 0u);
    // The clusters of removed patterns end in the next pass.
    step(2500.5);
    EXPECT_EQ(generator->mChildren.size(), 0u);
}

TEST_F(ObstacleGeneratorTest, MarkersBecomeHiddenBoxesAndGarbageWithFiveDebris)
{
    const int32_t bodies = level->world->GetBodyCount();
    // The numbers the debris will draw, three a piece: replayed from the same seed.
    Global::seed(5);
    std::vector<double> r;
    for (int32_t k = 0; k < 15; ++k)
    {
        r.push_back(Global::random());
    }
    // Reseeding makes createPattern draw this same sequence.
    Global::seed(5);
    generator->createPattern(std::make_shared<Sprite>("testObstacle_swf"), 1000);
    const auto& obstacle = generator->obstacles.at(0);
    auto pattern = std::dynamic_pointer_cast<Sprite>(obstacle->displays->mChildren.back());
    ASSERT_NE(pattern, nullptr);
    for (const auto& marker : pattern->getMovieClipAt(0)->children)
    {
        EXPECT_FALSE(marker->visible) << marker->instanceName.value_or("");
    }
    // Two bodies, the collision marker's pillar and the garbage box; the "other" marker adds none.
    EXPECT_EQ(level->world->GetBodyCount(), bodies + 2);
    ASSERT_EQ(obstacle->collision.size(), 1u);
    b2Body* pillar = obstacle->collision[0];
    EXPECT_EQ(pillar->GetType(), b2_staticBody);
    // Positions are metres, times 30 for pixels: the pillar centre is pattern x 1000 plus marker x
    // 100 plus half its 100 width, 1150, and y -360 plus half its 200 height, -260.
    EXPECT_NEAR(pillar->GetPosition().x * 30, 1000 + 100 + 50, 0.05);
    EXPECT_NEAR(pillar->GetPosition().y * 30, -360 + 100, 0.05);
    EXPECT_EQ(Global::getUserData(*pillar), nullptr);

    ASSERT_EQ(generator->mChildren.size(), 1u);
    auto garbage = std::dynamic_pointer_cast<gameObjects::Garbage>(generator->mChildren[0]);
    ASSERT_NE(garbage, nullptr);
    EXPECT_EQ(garbage->collision->GetType(), b2_kinematicBody);
    // The box centre: 1000 + 300 + 80 / 2 = 1340 across, and -360 + 300 + 120 / 2 = 0 down.
    EXPECT_NEAR(garbage->collision->GetPosition().x * 30, 1000 + 340, 0.05);
    EXPECT_NEAR(garbage->collision->GetPosition().y * 30, 0, 0.05);
    // Unlike the pillar, the garbage body points back to its Garbage object.
    EXPECT_EQ(Global::getUserData(*garbage->collision), garbage.get());
    // Five debris under the pattern, each piece at half size looping "idle", scattered over the box: up to
    // 25 pixels either side of its centre, and 15 above or below the k-th sixth of its height.
    ASSERT_EQ(garbage->displays.size(), 5u);
    EXPECT_EQ(obstacle->displays->mChildren.size(), 6u);
    for (int32_t k = 0; k < 5; ++k)
    {
        SCOPED_TRACE(k);
        const auto& debris = obstacle->displays->mChildren[static_cast<size_t>(k)];
        // Debris k takes draws 3k to 3k + 2, for x, y and rotation in that order.
        const double* draws = &r[static_cast<size_t>(3 * k)];
        EXPECT_FLOAT_EQ(debris->x, static_cast<float>(1000 + 340 + 50 * draws[0] - 25));
        // A sixth of the 120 height is 20; the box top is -360 + 300 = -60, so debris 0 sits at
        // -40 plus or minus 15.
        EXPECT_FLOAT_EQ(debris->y, static_cast<float>(-360 + 300 + (k + 1) * 20 + 30 * draws[1] - 15));
        EXPECT_NEAR(debris->rotation, 2 * std::numbers::pi * draws[2], 1e-6);
        const auto& piece = garbage->displays[static_cast<size_t>(k)];
        EXPECT_EQ(piece->scaleX, 0.5f);
        EXPECT_EQ(piece->scaleY, 0.5f);
        EXPECT_EQ(piece->timeline.currentAnimation, std::optional<std::string>("idle"));
        EXPECT_TRUE(piece->timeline.loop);
    }
}

TEST_F(ObstacleGeneratorTest, APatternWithoutMarkerClipIsRefusedByName)
{
    // The snail's movie has no clip holding markers.
    auto notAPattern = std::make_shared<Sprite>("caracol_swf");
    ASSERT_TRUE(notAPattern->children.empty());
    try
    {
        generator->createPattern(notAPattern, 0);
        // Reached only if createPattern returns instead of throwing.
        FAIL() << "expected an error";
    }
    catch (const lang::Error& error)
    {
        EXPECT_NE(std::string(error.what()).find("caracol_swf"), std::string::npos) << error.what();
    }
}

TEST_F(ObstacleGeneratorTest, AnEmptyMarkerIsRefusedNamingMovieAndMarker)
{
    auto pattern = std::make_shared<Sprite>("testObstacle_swf");
    // A marker whose shape cannot be found draws nothing: an empty area.
    auto marker = pattern->getMovieClipAt(0)->getMovieClip("garbage");
    // Swaps the garbage marker's movie data for a copy built with an empty list, which the comment
    // above relies on to leave the marker empty.
    marker->data = kit::copyOfMovie(*marker->data, "testObstacle_swf", {}, false);
    const int32_t bodies = level->world->GetBodyCount();
    try
    {
        generator->createPattern(pattern, 0);
        FAIL() << "expected an error";
    }
    catch (const lang::Error& error)
    {
        const std::string text = error.what();
        EXPECT_NE(text.find("testObstacle_swf"), std::string::npos) << text;
        EXPECT_NE(text.find("garbage"), std::string::npos) << text;
    }
    // Only the pillar before it was made.
    EXPECT_EQ(level->world->GetBodyCount(), bodies + 1);
}

} // namespace

} // namespace gameTests
