#include "com/framework/Simulation.h"

#include "com/TimeManager.h"
#include "com/framework/utils/Input.h"
#include "com/framework/utils/State.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "com/loading/Resource.h"
#include "com/loading/ResourceHandler.h"
#include "com/soundLib/SoundManager.h"
#include "kha/GpuDevice.h"
#include "kha/Window.h"
#include "kha/audio2/Audio1.h"
#include "kha/input/Keyboard.h"

#include "kit/HandLoop.h"
#include "kit/HeadlessPlatform.h"
#include "kit/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

using com::TimeManager;
using com::framework::Simulation;
using com::framework::utils::Input;
using com::framework::utils::State;
using com::gEngine::GEngine;
using Log = std::vector<std::string>;

constexpr double STEP = 1.0 / 60;

// Everything the simulation does lands in one log; stages are named S1, S2, ... in the order first seen.
struct Recorder
{
    Log log;
    std::map<const void*, std::string> stageNames;

    std::string stageName(const std::shared_ptr<com::gEngine::display::Stage>& stage)
    {
        if (!stage)
        {
            return "null";
        }
        auto [entry, added] = stageNames.emplace(stage.get(), "S" + std::to_string(stageNames.size() + 1));
        return entry->second;
    }

    std::string currentStage() { return stageName(GEngine::i->mStage); }
};

class LoggedResource : public com::loading::Resource
{
public:
    LoggedResource(Recorder& recorder, std::string name) : mRecorder(recorder), mName(std::move(name)) {}

    void load(std::function<void()> onDone) override
    {
        mRecorder.log.push_back("resource load " + mName);
        if (!neverReports)
        {
            onDone();
        }
    }

    void unload() override { mRecorder.log.push_back("resource unload " + mName); }

    bool neverReports = false;

private:
    Recorder& mRecorder;
    std::string mName;
};

class LoggedHandler : public com::loading::ResourceHandler
{
public:
    LoggedHandler(Recorder& recorder, std::string name) : mRecorder(recorder), mName(std::move(name)) {}

    void clear() override { mRecorder.log.push_back("clear " + mName + " on " + mRecorder.currentStage()); }

private:
    Recorder& mRecorder;
    std::string mName;
};

// A state that writes its life into the log; hooks let a test act from inside update and init.
class RecordingState : public State
{
public:
    RecordingState(Recorder& recorder, std::string stateName) : name(std::move(stateName)), mRecorder(recorder) {}

    std::string name;
    std::function<void()> onUpdate;
    std::function<void()> onInit;
    bool loadsNothing = false;
    std::shared_ptr<LoggedResource> resource;

    void load(std::shared_ptr<com::loading::Resources> batch) override
    {
        mRecorder.log.push_back("load " + name + " on " + mRecorder.currentStage());
        if (!loadsNothing)
        {
            resource = std::make_shared<LoggedResource>(mRecorder, name);
            batch->resources.push_back(resource);
        }
    }

    void init() override
    {
        mRecorder.log.push_back("init " + name + " with " + mRecorder.stageName(stage));
        if (onInit)
        {
            onInit();
        }
    }

    void update(double dt) override
    {
        mRecorder.log.push_back("update " + name + (dt == STEP ? "" : " with a wrong step"));
        if (onUpdate)
        {
            onUpdate();
        }
        State::update(dt);
    }

    void destroy() override
    {
        mRecorder.log.push_back("destroy " + name +
                                (com::soundLib::SoundManager::map.empty() ? " after the sounds were forgotten" : ""));
        State::destroy();
    }

private:
    Recorder& mRecorder;
};

// A layer of the stage's world that logs the stage updates reaching it.
class LoggedLayer : public com::gEngine::display::Layer
{
public:
    explicit LoggedLayer(Recorder& recorder) : mRecorder(recorder) {}

    void update(double dt) override
    {
        mRecorder.log.push_back("stage update");
        Layer::update(dt);
    }

private:
    Recorder& mRecorder;
};

// A headless platform driven by hand: the scheduler and the platform's time run on a hand clock, and each frame
// advances it, runs the due ticks and calls the render function with the window's framebuffer, as one pass of the loop
// does.
class SimulationTest : public ::testing::Test, protected kit::HandLoop
{
protected:
    void SetUp() override
    {
        kit::freshHeadlessPlatform();
        kit::declareDebugFont();
        startLoop(60);
        TimeManager::setDelta(0, 0);
        // As in a new process: no renderer yet, so its virtual size is still 0.
        GEngine::reset();
        GEngine::virtualWidth = 0;
        GEngine::virtualHeight = 0;
    }

    void TearDown() override
    {
        Simulation::i.reset();
        Input::i.reset();
        GEngine::reset();
        com::soundLib::SoundManager::stopMusic();
        kha::audio2::Audio1::reset();
    }

    std::shared_ptr<RecordingState> makeState(const std::string& name)
    {
        auto state = std::make_shared<RecordingState>(recorder, name);
        states[name] = state;
        return state;
    }

    // Creates the simulation with state "A" first; nothing of it is loaded yet.
    Simulation& start(std::function<void(RecordingState&)> prepare = nullptr)
    {
        Simulation::create(
            [this, prepare]
            {
                auto state = makeState("A");
                if (prepare)
                {
                    prepare(*state);
                }
                return state;
            },
            1280, 720, 1);
        return *Simulation::i;
    }

    // One pass of the loop with a real delta of d seconds; returns the log lines it added, with "render"
    // for a render that drew (every draw takes the framebuffer it draws to).
    Log frame(double d = STEP)
    {
        auto before = recorder.log.size();
        runTicks(d);
        GEngine::i->mFrameBuffer = nullptr;
        Simulation::i->onRender(framebuffers);
        if (GEngine::i->mFrameBuffer)
        {
            recorder.log.push_back("render");
        }
        return Log(recorder.log.begin() + static_cast<std::ptrdiff_t>(before), recorder.log.end());
    }

    // Steady 60 Hz frames until each frame runs exactly one tick.
    void settle()
    {
        for (int count = 0; count < 4; ++count)
        {
            frame();
        }
    }

    // Starts at a 120 Hz refresh, where ticks come every other frame, and runs until the averaging has settled.
    void startAt120Hz()
    {
        startLoop(120);
        start();
        for (int count = 0; count < 6; ++count)
        {
            frame(1.0 / 120);
        }
    }

    Recorder recorder;
    std::map<std::string, std::shared_ptr<RecordingState>> states;
};

TEST_F(SimulationTest, ConstructionRegistersButLoadsNothing)
{
    auto& simulation = start();
    EXPECT_EQ(Simulation::i.get(), &simulation);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(simulation.mChangeState);
    EXPECT_EQ(simulation.mNextState, states["A"]);
    EXPECT_FALSE(simulation.initialState);
    EXPECT_EQ(simulation.mCurrentState, nullptr);
    EXPECT_FALSE(simulation.initialized);
    ASSERT_TRUE(Input::i);
    // The renderer's virtual size is not known while input starts.
    EXPECT_EQ(Input::i->screenScale.x, 0.0f);
    EXPECT_TRUE(com::soundLib::SoundManager::initied);
}

TEST_F(SimulationTest, FirstFrameLoadsTheFirstStateAndDrawsIt)
{
    start();
    auto firstStage = recorder.currentStage();
    EXPECT_EQ(frame(), (Log{"load A on S1", "resource load A", "init A with S1", "render"}));
    EXPECT_TRUE(Simulation::i->initialized);
    EXPECT_EQ(Input::i->screenScale.x, 1.0f);
    EXPECT_EQ(frame(), (Log{"update A", "render"}));
}

// A first frame of 0.2 s is snapped to 12 refresh periods (the snap grows while it is below 0.2 - 1/60) and
// averaged with the two empty history values: it advances 12/60 / 3 = 4/60 s, so the ticks due at 0, 1/60,
// 2/60, 3/60 and 4/60 run. The first carries out the initial change; the other four update the state.
TEST_F(SimulationTest, LongFirstFrameUpdatesTheFirstStateInItsLaterTicks)
{
    start();
    EXPECT_EQ(frame(0.2), (Log{"load A on S1", "resource load A", "init A with S1", "update A", "update A", "update A",
                               "update A", "render"}));
}

TEST_F(SimulationTest, StateChangeRunsInItsExactOrder)
{
    auto& simulation = start();
    simulation.addResourceHandler(std::make_shared<LoggedHandler>(recorder, "H1"));
    simulation.addResourceHandler(std::make_shared<LoggedHandler>(recorder, "H2"));
    settle();
    com::soundLib::SoundManager::map["music"] = nullptr;
    states["A"]->onUpdate = [&] { states["A"]->changeState(makeState("B")); };

    EXPECT_EQ(frame(),
              (Log{"update A", "destroy A after the sounds were forgotten", "resource unload A", "clear H1 on S1",
                   "clear H2 on S1", "load B on S2", "resource load B", "init B with S2", "render"}));
    EXPECT_EQ(simulation.mCurrentState, states["B"]);
    EXPECT_EQ(simulation.mResources->resources.size(), 1u);
    EXPECT_FALSE(simulation.mChangeState);
    EXPECT_EQ(simulation.mNextState, nullptr);
    EXPECT_EQ(frame(), (Log{"update B", "render"}));
}

TEST_F(SimulationTest, ChangeRequestedDuringUpdateIsCarriedOutAfterTheStageUpdate)
{
    start([this](RecordingState& state)
          { state.onInit = [this] { GEngine::i->addChild(std::make_shared<LoggedLayer>(recorder)); }; });
    frame();
    EXPECT_EQ(frame(), (Log{"update A", "stage update", "render"}));
    states["A"]->onUpdate = [&] { states["A"]->changeState(makeState("B")); };
    EXPECT_EQ(frame(), (Log{"update A", "stage update", "destroy A after the sounds were forgotten",
                            "resource unload A", "load B on S2", "resource load B", "init B with S2", "render"}));
    // The new stage has no logged layer: B's first update comes alone.
    EXPECT_EQ(frame(), (Log{"update B", "render"}));
}

TEST_F(SimulationTest, SeveralTicksInOneFrameOnlyTheFirstSeesTheElapsedTime)
{
    start();
    settle();
    std::vector<double> deltas;
    states["A"]->onUpdate = [&] { deltas.push_back(TimeManager::delta); };

    auto lines = frame(0.1);

    ASSERT_GT(deltas.size(), 1u);
    EXPECT_GT(deltas[0], 0.0);
    EXPECT_EQ(TimeManager::realDelta, 0.0);
    for (std::size_t index = 1; index < deltas.size(); ++index)
    {
        EXPECT_EQ(deltas[index], 0.0);
    }
    EXPECT_EQ(lines.back(), "render");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "update A"), static_cast<std::ptrdiff_t>(deltas.size()));
}

TEST_F(SimulationTest, FrameWithoutTickStillRenders)
{
    startAt120Hz();
    int withoutTick = 0;
    for (int count = 0; count < 6; ++count)
    {
        auto lines = frame(1.0 / 120);
        withoutTick += lines == Log{"render"} ? 1 : 0;
    }
    // Ticks come every other frame at 120 Hz.
    EXPECT_GE(withoutTick, 2);
}

TEST_F(SimulationTest, ChangeRequestedBetweenTicksIsCarriedOutAtTheEndOfTheNextTick)
{
    start();
    settle();
    // A listener runs between frames.
    kha::input::Keyboard::get()->notify([&](int32_t) { Simulation::i->changeState(makeState("B")); }, nullptr, nullptr);
    kha::input::Keyboard::get()->sendDownEvent(32);
    EXPECT_EQ(frame(), (Log{"update A", "destroy A after the sounds were forgotten", "resource unload A",
                            "load B on S2", "resource load B", "init B with S2", "render"}));
}

TEST_F(SimulationTest, TwoRequestsInOneTickTheLastWins)
{
    start();
    settle();
    states["A"]->onUpdate = [&]
    {
        states["A"]->changeState(makeState("B"));
        states["A"]->changeState(makeState("C"));
    };
    auto lines = frame();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "init C with S2"), 1);
    for (const auto& line : lines)
    {
        EXPECT_EQ(line.find(" B"), std::string::npos) << line;
    }
    EXPECT_EQ(Simulation::i->mCurrentState, states["C"]);
}

TEST_F(SimulationTest, ChangeWhilePausedLoadsAndDrawsButDoesNotUpdate)
{
    auto& simulation = start();
    settle();
    simulation.pause();
    TimeManager::setDelta(-1, -1);
    simulation.changeState(makeState("B"));
    EXPECT_EQ(frame(), (Log{"destroy A after the sounds were forgotten", "resource unload A", "load B on S2",
                            "resource load B", "init B with S2", "render"}));
    EXPECT_EQ(frame(), (Log{"render"}));
    EXPECT_EQ(TimeManager::delta, -1);

    // The first tick after unpause sees only the time since the previous tick.
    simulation.unpause();
    EXPECT_EQ(frame(), (Log{"update B", "render"}));
    EXPECT_NEAR(TimeManager::delta, STEP, 1e-9);
}

TEST_F(SimulationTest, PressesWaitForATickThroughFramesWithoutOne)
{
    startAt120Hz();
    int withoutTick = 0;
    for (int count = 0; count < 6; ++count)
    {
        kha::input::Keyboard::get()->sendDownEvent(65);
        bool ticked = frame(1.0 / 120) != Log{"render"};
        // A frame without a tick keeps the press for the next tick; a tick's frame forgets it.
        EXPECT_EQ(!ticked, Input::i->isKeyPressed("A")) << "frame " << count;
        kha::input::Keyboard::get()->sendUpEvent(65);
        withoutTick += ticked ? 0 : 1;
    }
    EXPECT_GE(withoutTick, 2);
}

TEST_F(SimulationTest, UninitialisedStateIsNeitherUpdatedNorDrawnAndInputIsKept)
{
    start();
    Simulation::i->set_manualLoad(true);
    Simulation::i->finishUpload();
    EXPECT_FALSE(Simulation::i->initialized);
    EXPECT_TRUE(Simulation::i->mResources->keepData);
    kha::input::Keyboard::get()->sendDownEvent(65);

    EXPECT_EQ(frame(), (Log{"load A on S1"}));
    EXPECT_EQ(frame(), Log{});
    EXPECT_TRUE(Input::i->isKeyPressed("A"));

    Simulation::i->finishUpload();
    EXPECT_EQ(recorder.log.back(), "init A with S1");
    EXPECT_EQ(frame(), (Log{"update A", "render"}));
    EXPECT_FALSE(Input::i->isKeyPressed("A"));
}

TEST_F(SimulationTest, StateThatLoadsNothingStarts)
{
    start([](RecordingState& state) { state.loadsNothing = true; });
    EXPECT_EQ(frame(), (Log{"load A on S1", "init A with S1", "render"}));
}

TEST_F(SimulationTest, ChangeRequestedFromInitIsHonouredAtTheNextTick)
{
    start();
    settle();
    auto b = makeState("B");
    b->onInit = [&] { b->changeState(makeState("C")); };
    Simulation::i->changeState(b);
    auto lines = frame();
    EXPECT_EQ(lines.back(), "render");
    EXPECT_EQ(Simulation::i->mCurrentState, b);
    EXPECT_TRUE(Simulation::i->mChangeState);

    lines = frame();
    EXPECT_EQ(lines.front(), "update B");
    EXPECT_EQ(Simulation::i->mCurrentState, states["C"]);

    // A set flag without a state is dropped.
    Simulation::i->mChangeState = true;
    EXPECT_EQ(frame(), (Log{"update C", "render"}));
    EXPECT_FALSE(Simulation::i->mChangeState);
}

TEST_F(SimulationTest, ScreenScaleFollowsTheWindowAndKeepsItForAnEmptyWindow)
{
    start();
    frame();
    kha::Window::get(0)->resize(2560, 1440);
    frame();
    EXPECT_EQ(Input::i->screenScale.x, 0.5f);
    EXPECT_EQ(Input::i->screenScale.y, 0.5f);

    kha::Window::get(0)->resize(0, 0);
    Simulation::i->onEnterFrame();
    EXPECT_EQ(Input::i->screenScale.x, 0.5f);
    kha::Window::get(0)->resize(1920, 0);
    Simulation::i->onEnterFrame();
    EXPECT_EQ(Input::i->screenScale.y, 0.5f);
}

TEST_F(SimulationTest, EmptyFramebufferArrayDrawsNothing)
{
    start();
    frame();
    kha::input::Keyboard::get()->sendDownEvent(65);
    GEngine::i->mFrameBuffer = nullptr;
    Simulation::i->onRender({});
    EXPECT_EQ(GEngine::i->mFrameBuffer, nullptr);
    EXPECT_TRUE(Input::i->isKeyPressed("A"));
}

TEST_F(SimulationTest, HandlersAreClearedInRegistrationOrder)
{
    auto& simulation = start();
    for (const char* name : {"H1", "H2", "H3"})
    {
        simulation.addResourceHandler(std::make_shared<LoggedHandler>(recorder, name));
    }
    simulation.unloadResourceHandlers();
    EXPECT_EQ(recorder.log, (Log{"clear H1 on S1", "clear H2 on S1", "clear H3 on S1"}));
}

TEST_F(SimulationTest, PauseOverlayVeilsThreeQuartersOfTheWindowWithAPlaySymbol)
{
    auto& simulation = start();
    frame();
    simulation.pause();
    frame();
    auto pixel = [](int x, int y) { return kit::pixelAt(kha::GpuDevice::i->readWindowPixels(x, y, 1, 1), 1, 0, 0); };
    // Half-transparent grey (127) over the black clear; kept as designed: the veil is scaled by 0.75 about
    // the origin, so it covers 960 by 540 pixels of the window.
    EXPECT_TRUE(kit::near(pixel(900, 500), kit::Rgba{63, 63, 63, 255}, 2)) << pixel(900, 500);
    EXPECT_TRUE(kit::near(pixel(1000, 600), kit::Rgba{0, 0, 0, 255})) << pixel(1000, 600);
    // The play symbol's middle, (485..740, 390) scaled by 0.75.
    EXPECT_TRUE(kit::near(pixel(420, 292), kit::Rgba{255, 255, 255, 255})) << pixel(420, 292);

    simulation.unpause();
    frame();
    EXPECT_TRUE(kit::near(pixel(900, 500), kit::Rgba{0, 0, 0, 255})) << pixel(900, 500);
}

using StateTest = SimulationTest;

TEST_F(StateTest, StageColorSetsTheClearColourWhichLaterStatesKeep)
{
    start([](RecordingState& state) { state.onInit = [&state] { state.stageColor(1, 1, 1); }; });
    frame();
    EXPECT_EQ(GEngine::i->clearColor, kha::Color(0xFFFFFFFFu));
    Simulation::i->changeState(makeState("B"));
    frame();
    EXPECT_EQ(GEngine::i->clearColor, kha::Color(0xFFFFFFFFu));
    auto pixel = kit::pixelAt(kha::GpuDevice::i->readWindowPixels(640, 400, 1, 1), 1, 0, 0);
    EXPECT_TRUE(kit::near(pixel, kit::Rgba{255, 255, 255, 255})) << pixel;

    states["B"]->stageColor();
    EXPECT_EQ(GEngine::i->clearColor, kha::Color(0xFF000000u));
    states["B"]->stageColor(0.5, 0.25, 1, 0.5);
    EXPECT_EQ(GEngine::i->clearColor, kha::Color(0x7F7F3FFFu));
}

TEST_F(StateTest, SubStateLoadsOnItsOwnStageAndReleasesItsResourcesOnDestroy)
{
    start();
    frame();
    auto& parent = *states["A"];
    auto sub = makeState("sub");
    sub->onInit = [&] { EXPECT_TRUE(sub->stage); };

    parent.addSubState(sub);

    EXPECT_EQ(recorder.log.back(), "init sub with S2");
    EXPECT_EQ(sub->mParent, &parent);
    ASSERT_EQ(parent.stage->subStages.size(), 1u);
    EXPECT_EQ(parent.stage->subStages[0], sub->stage);
    ASSERT_TRUE(sub->resources);
    EXPECT_EQ(sub->resources->resources.size(), 1u);

    // The parent's update reaches the sub-state; the parent's destroy releases the sub-state's batch.
    EXPECT_EQ(frame(), (Log{"update A", "update sub", "render"}));
    Simulation::i->changeState(makeState("B"));
    auto lines = frame();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "resource unload sub"), lines.end());
    EXPECT_TRUE(sub->resources->resources.empty());
}

} // namespace
