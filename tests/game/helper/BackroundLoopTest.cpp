/*
 * Tests that setPos(x) puts tile k at (floor(x / 2840) - 1 + k) times 2840 with y -360: x 7000
 * gives whole widths 2, so the first tile is at 2840. The loop's width is the tiles' width, 2840,
 * less any overlap given.
 */
#include "helper/BackroundLoop.h"

#include "com/gEngine/display/BasicSprite.h"
#include "game/LevelFixture.h"

#include <vector>

namespace
{

using BackroundLoopTest = gameTests::LevelFixture;

TEST_F(BackroundLoopTest, TilesStandAtTheWholeWidthsAroundThePosition)
{
    struct Case
    {
        double x;
        float first;
    };
    // Whole widths are counted downwards, so a view left of the origin is covered too.
    const std::vector<Case> cases = {{0, -2840}, {-1000, -5680}, {7000, 2840},  {2839.5, -2840},
                                     {2840, 0},  {-2840, -5680}, {-3000, -8520}};
    auto loop = helper::BackroundLoop(level->backgroundLoop->mItems);
    EXPECT_EQ(loop.width, 2840.0);
    // A second argument of 40 takes 40 off the width.
    EXPECT_EQ(helper::BackroundLoop(loop.mItems, 40).width, 2800.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        loop.setPos(c.x);
        for (std::size_t index = 0; index < 3; ++index)
        {
            EXPECT_EQ(loop.mItems[index]->x, c.first + 2840.0f * static_cast<float>(index));
            EXPECT_EQ(loop.mItems[index]->y, -360.0f);
        }
    }
}

} // namespace
