/*
 * Tests the SWF registry, importing small movies built in memory through the fixture's load:
 * lookup by exact, case-sensitive name where the first import of a name stays, the stored frame
 * rate and frame labels, and the release of every mesh. Releasing is driven either by the
 * registry's clear or by the simulation unloading its resource handlers, after which the decoded
 * records remain and the registry object itself stays the same.
 */
#include "swf/SwfGpuFixture.h"

#include "com/framework/Simulation.h"
#include "kha/GlObject.h"
#include "kit/Errors.h"

using namespace swfgpu;
using authoring::Matrix;
using authoring::Movie;

namespace
{

// Seven frames: "idle" on frame 0 with shape 1 placed, four plain frames, then "loop" and "again"
// both on frame 5, and a last frame 6.
Movie labelled()
{
    Movie movie;
    movie.setFrameRate(24);
    movie.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 0, 0)));
    movie.main().label("idle").place(1, 1, Matrix::translate(0, 0)).showFrame();
    for (int k = 1; k < 5; ++k)
    {
        movie.main().showFrame();
    }
    movie.main().label("loop").label("again").showFrame().showFrame();
    return movie;
}

} // namespace

using SwfRegistry = SwfGpuTest;

TEST_F(SwfRegistry, LooksMoviesUpByExactName)
{
    EXPECT_EQ("swf with name oil_swf not found. Make sure it's loaded",
              kit::errorOf([] { SwfDB::get_i()->getData("oil_swf"); }));
    load("oil_swf", labelled());
    const auto first = SwfDB::get_i()->getData("oil_swf");
    // A second import under a taken name does not replace the first movie.
    load("oil_swf", labelled());
    EXPECT_EQ(first, SwfDB::get_i()->getData("oil_swf")) << "the one imported first";
    EXPECT_EQ("swf with name Oil_swf not found. Make sure it's loaded",
              kit::errorOf([] { SwfDB::get_i()->getData("Oil_swf"); }));
}

TEST_F(SwfRegistry, KeepsFrameRateAndLabelsInFrameOrder)
{
    load("m", labelled());
    const auto data = SwfDB::get_i()->getData("m");
    // The rate is kept times 256: 24 × 256 = 6144.
    EXPECT_EQ(6144, data->frameRate);
    std::vector<std::pair<std::string, int32_t>> labels;
    for (const auto& label : *data->getSprite(-1)->labels)
    {
        labels.emplace_back(label->text, label->frame);
    }
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{"idle", 0}, {"loop", 5}, {"again", 5}}), labels);
}

TEST_F(SwfRegistry, ClearReleasesEveryMeshAndTheSimulationClearsIt)
{
    const int64_t before = kha::GlObject::liveCount();
    com::framework::Simulation::i = std::make_shared<com::framework::Simulation>(nullptr, 1280, 720);
    // Reset after the simulation exists, so that the new registry registers itself as the
    // simulation's last resource handler.
    SwfDB::reset();
    const auto registry = SwfDB::get_i();
    EXPECT_EQ(registry, com::framework::Simulation::i->resourcesHandlers.back());
    load("a", labelled());
    load("b", labelled());
    const auto a = registry->getData("a");
    EXPECT_LT(before, kha::GlObject::liveCount());
    // Unloading the handlers clears the registry and returns the GL object count to its value from
    // before the imports.
    com::framework::Simulation::i->unloadResourceHandlers();
    EXPECT_TRUE(registry->animations.empty());
    EXPECT_EQ(before, kha::GlObject::liveCount());
    // The shape record survives, but its vertex array handle is 0.
    EXPECT_EQ(0u, a->getShape(1)->vertexBuffer->vertexArray()) << "no storage left";
    EXPECT_NE(nullptr, a->getSprite(-1)) << "the records stay";
    // Clearing an already cleared registry is allowed.
    registry->clear();
    EXPECT_EQ(registry, SwfDB::get_i()) << "the registry stays";
    com::framework::Simulation::i.reset();
}
