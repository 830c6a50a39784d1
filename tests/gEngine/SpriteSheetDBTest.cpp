/*
 * Tests SpriteSheetDB as a name-keyed registry of animations tied to Simulation::i. The first
 * get_i creates the shared instance and adds it once to the simulation's resource handlers.
 * getData returns the first exact match or throws a message naming the sheet.
 * unloadResourceHandlers empties the list while the same instance stays in use. The fixture resets
 * both the instance and the simulation around each test, so registration starts fresh.
 */
#include "com/basicDisplay/SpriteSheetDB.h"

#include "com/framework/Simulation.h"
#include "kit/Errors.h"

#include <gtest/gtest.h>

using com::basicDisplay::SpriteSheetDB;
using com::framework::Simulation;
using com::gEngine::AnimationData;

namespace
{

std::shared_ptr<AnimationData> named(const std::string& name, int32_t texture)
{
    auto data = std::make_shared<AnimationData>();
    data->name = name;
    data->texturesID = texture;
    return data;
}

// The text of the error getData throws, as caught by kit::errorOf.
std::string lookupError(const SpriteSheetDB& registry, const std::string& name)
{
    return kit::errorOf([&] { registry.getData(name); });
}

// A bare simulation (not started) to register with; each test starts without a registry.
class SpriteSheetDBTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Reset first, so the test's first get_i registers with this new simulation rather than an
        // earlier one.
        SpriteSheetDB::resetInstance();
        Simulation::i = std::make_shared<Simulation>(nullptr, 1280, 720);
    }
    void TearDown() override
    {
        SpriteSheetDB::resetInstance();
        Simulation::i.reset();
    }
};

} // namespace

TEST_F(SpriteSheetDBTest, FirstAccessRegistersWithTheSimulationOnce)
{
    auto registry = SpriteSheetDB::get_i();
    EXPECT_EQ(SpriteSheetDB::get_i(), registry);
    ASSERT_EQ(Simulation::i->resourcesHandlers.size(), 1u);
    EXPECT_EQ(Simulation::i->resourcesHandlers[0], registry);
}

TEST_F(SpriteSheetDBTest, LookupFindsTheFirstExactMatch)
{
    auto registry = SpriteSheetDB::get_i();
    registry->add(std::make_shared<AnimationData>()); // unset name matches nothing
    registry->add(named("background", 2));
    // Pushed past add, after the first "background", so getting texture 2 back proves lookup stops
    // at the first match.
    registry->animations.push_back(named("background", 3));
    registry->add(named("tuto", 4));
    EXPECT_EQ(registry->getData("background")->texturesID, 2);
    EXPECT_EQ(registry->getData("tuto")->texturesID, 4);
    // Matching is case-sensitive.
    EXPECT_EQ(lookupError(*registry, "Background"),
              "spriteSheet with name Background not found. Make sure it's loaded");
    EXPECT_EQ(lookupError(*registry, ""), "spriteSheet with name  not found. Make sure it's loaded");
}

TEST_F(SpriteSheetDBTest, StateChangeEmptiesTheRegistryButNotTheAnimations)
{
    auto registry = SpriteSheetDB::get_i();
    auto held = named("inicio", 2);
    registry->add(held);
    Simulation::i->unloadResourceHandlers();

    EXPECT_TRUE(registry->animations.empty());
    EXPECT_EQ(lookupError(*registry, "inicio"), "spriteSheet with name inicio not found. Make sure it's loaded");
    // Unloading drops the registry's references only; the animation itself keeps its texture.
    EXPECT_EQ(held->texturesID, 2);
    EXPECT_EQ(SpriteSheetDB::get_i(), registry) << "the registry stays in use for the next state";

    registry->add(named("inicio", 5));
    EXPECT_EQ(registry->getData("inicio")->texturesID, 5);
}

TEST(SpriteSheetDB, UseBeforeTheSimulationExistsIsAClearError)
{
    // No fixture here: both are cleared by hand so that get_i meets no simulation.
    SpriteSheetDB::resetInstance();
    Simulation::i.reset();
    EXPECT_EQ("SpriteSheetDB used before the simulation exists", kit::errorOf([] { SpriteSheetDB::get_i(); }));
}
