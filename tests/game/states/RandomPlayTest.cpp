#include "game/RandomPlay.h"

#include "com/framework/utils/Input.h"
#include "game/LevelFixture.h"

namespace gameTests
{

namespace
{

using RandomPlayTest = LevelFixture;

// An hour of play at 60 ticks a second: whatever the keys do, no position goes non-finite and what is
// alive stays bounded by what one screen can hold. Ticks run without the render, as a loop pass with many
// ticks does, except for one rendered frame every ten seconds; the input forgets its presses after each tick
// as the render would.
TEST_F(RandomPlayTest, AnHourOfRandomKeysStaysFiniteAndBounded)
{
    settle();
    int32_t ticks = 0;
    RandomPlay play(7,
                    [&]
                    {
                        if (++ticks % 600 == 0)
                        {
                            frame();
                            return;
                        }
                        tick();
                        com::framework::utils::Input::i->update();
                    });
    RandomPlay::Census largest;
    int32_t levelsStarted = 0;
    std::shared_ptr<com::framework::utils::State> last;
    for (int32_t k = 0; k < 216000; ++k)
    {
        play.playFrame();
        const auto state = com::framework::Simulation::i->mCurrentState;
        if (state != last && std::dynamic_pointer_cast<states::Gamestate>(state))
        {
            ++levelsStarted;
        }
        last = state;
        largest.keepLargest(RandomPlay::census());
        ASSERT_TRUE(largest.finite) << "frame " << k;
    }
    EXPECT_GE(levelsStarted, 2);
    // Crab, slick, walls, up to three patterns of three boxes and a few snails.
    EXPECT_LE(largest.bodies, 20);
    EXPECT_LE(largest.obstacles, 3);
    EXPECT_LE(largest.entities, 16);
    EXPECT_LE(largest.drawables, 12);
    std::printf("largest: %d bodies, %d entities, %d obstacles, %d drawables; %d levels\n", largest.bodies,
                largest.entities, largest.obstacles, largest.drawables, levelsStarted);
}

} // namespace

} // namespace gameTests
