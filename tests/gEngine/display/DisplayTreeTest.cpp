/*
 * Checks the display tree: how a Layer composes its children's transforms, how visible and playing
 * gate render and update, what happens when children leave or join during those passes, parent
 * links, sorting and draw areas, then the Stage's default camera and world and the Camera's
 * limits, shake and coordinate conversions. Probe is a leaf that records the matrix it was
 * rendered with and counts calls, and its hooks let a test change the tree in the middle of a
 * pass. The fixture fixes the virtual screen at 1280x720, from which the expected -640, 650 and
 * 360 below are derived.
 */
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/Camera.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "com/gEngine/painters/PaintMode.h"
#include "com/helpers/MinMax.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

using com::gEngine::GEngine;
using com::gEngine::display::Camera;
using com::gEngine::display::IDraw;
using com::gEngine::display::Layer;
using com::gEngine::display::Stage;
using com::gEngine::painters::PaintMode;
using com::helpers::MinMax;
using kha::math::FastMatrix4;
using kha::math::FastVector4;

namespace
{

// Records what its container hands it; runs an action during update.
class Probe : public IDraw
{
public:
    // Set by every render call, so origin() reports the most recent placement.
    FastMatrix4 lastTransform = FastMatrix4::empty();
    int32_t renders = 0;
    int32_t updates = 0;
    // Merged into whatever area getDrawArea receives, so a container's area is the union of its
    // probes.
    MinMax bounds;
    std::function<void()> onUpdate;
    std::function<void()> onRender;

    // Only stores the angle; nothing of the probe's own uses it.
    double set_rotation(double value) override { return rotation = value; }
    void render(PaintMode&, const FastMatrix4& transform) override
    {
        lastTransform = transform;
        ++renders;
        if (onRender)
        {
            onRender();
        }
    }
    void update(double) override
    {
        ++updates;
        if (onUpdate)
        {
            onUpdate();
        }
    }
    void removeFromParent() override {}
    void getDrawArea(MinMax& area) override { area.merge(bounds); }
    // Uses position only, so a probe under a layer contributes just its x and y.
    kha::math::FastMatrix3 getTransformation() override { return kha::math::FastMatrix3::translation(x, y); }
    kha::math::FastMatrix3 getFinalTransformation() override { return getTransformation(); }

    // Where the probe's local (0, 0) landed in the last render.
    FastVector4 origin() const { return lastTransform.multvec(FastVector4(0, 0)); }
};

class DisplayTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static values shared by all tests, set afresh before each one.
        GEngine::virtualWidth = 1280;
        GEngine::virtualHeight = 720;
    }
};

} // namespace

TEST_F(DisplayTree, LayerTransformOrder)
{
    const float quarter = static_cast<float>(std::numbers::pi / 2);
    // With x 100 and scale 2 the origin lands at 200, so the position is scaled too; the pivot
    // then moves it back, 2·100 − 50 = 150; a quarter turn carries (100, 0) to (0, 100).
    const struct
    {
        const char* name;
        float x, scaleX, pivotX;
        double rotation;
        float expectX, expectY;
    } cases[] = {
        {"move then scale", 100, 2, 0, 0, 200, 0},
        {"then the pivot", 100, 2, 50, 0, 150, 0},
        {"the position turns with the layer", 100, 1, 0, quarter, 0, 100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto layer = std::make_shared<Layer>();
        auto probe = std::make_shared<Probe>();
        layer->addChild(probe);
        layer->x = c.x;
        layer->scaleX = c.scaleX;
        layer->pivotX = c.pivotX;
        layer->set_rotation(c.rotation);
        PaintMode mode;
        layer->render(mode, FastMatrix4::identity());
        EXPECT_NEAR(c.expectX, probe->origin().x, 1e-4);
        EXPECT_NEAR(c.expectY, probe->origin().y, 1e-4);
    }
}

TEST_F(DisplayTree, RotationCacheAndByNameFields)
{
    Layer layer;
    // set_rotation caches sinAng and recomputes only when the angle changes, which overwriting
    // sinAng with 5 and setting the same angle again shows.
    layer.set_rotation(std::numbers::pi / 2);
    EXPECT_NEAR(1.0f, layer.sinAng, 1e-7);
    layer.sinAng = 5;
    layer.set_rotation(std::numbers::pi / 2); // unchanged: the cache is left alone
    EXPECT_EQ(5.0f, layer.sinAng);
    // setProperty by name goes through the same path as set_rotation, so the cache follows;
    // unknown names return false or no value.
    EXPECT_TRUE(layer.setProperty("rotation", 0));
    EXPECT_EQ(0.0f, layer.sinAng);
    EXPECT_TRUE(layer.setProperty("y", 12.5));
    EXPECT_EQ(12.5, layer.getProperty("y"));
    EXPECT_FALSE(layer.setProperty("nothing", 1));
    EXPECT_FALSE(layer.getProperty("nothing").has_value());
}

// visible gates only render and stop gates only update; each pass keeps going while the other is
// blocked.
TEST_F(DisplayTree, VisibleAndPlayingGateRenderAndUpdateSeparately)
{
    auto layer = std::make_shared<Layer>();
    auto probe = std::make_shared<Probe>();
    layer->addChild(probe);
    PaintMode mode;
    layer->visible = false;
    layer->render(mode, FastMatrix4::identity());
    layer->update(0.1);
    EXPECT_EQ(0, probe->renders);
    EXPECT_EQ(1, probe->updates);
    layer->visible = true;
    layer->stop();
    layer->render(mode, FastMatrix4::identity());
    layer->update(0.1);
    EXPECT_EQ(1, probe->renders);
    EXPECT_EQ(1, probe->updates);
}

TEST_F(DisplayTree, ChildrenMayLeaveOrJoinDuringUpdate)
{
    auto layer = std::make_shared<Layer>();
    auto first = std::make_shared<Probe>();
    auto second = std::make_shared<Probe>();
    auto third = std::make_shared<Probe>();
    auto late = std::make_shared<Probe>();
    for (const auto& p : {first, second, third})
    {
        layer->addChild(p);
    }
    // The first removes itself and the second: the pass goes on with whatever moved into the next slot.
    first->onUpdate = [&]
    {
        layer->remove(first.get());
        layer->remove(second.get());
        layer->addChild(late);
    };
    layer->update(0.1);
    EXPECT_EQ(1, first->updates);
    EXPECT_EQ(0, second->updates);
    EXPECT_EQ(0, third->updates); // shifted into slot 0, already passed
    EXPECT_EQ(1, late->updates);
    EXPECT_EQ(2, layer->get_length());
    // remove takes the child out of the list but leaves its parent link set.
    EXPECT_EQ(layer, first->parent.lock()); // removal keeps the link
}

TEST_F(DisplayTree, ChildRemovedDuringALoopLivesUntilTheLoopEnds)
{
    struct Case
    {
        const char* name;
        bool duringRender;
        bool byDestroy;
    };
    const Case cases[] = {
        {"removes itself in update", false, false},
        {"removes itself in render", true, false},
        {"destroys the layer in update", false, true},
        {"destroys the layer in render", true, true},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        auto layer = std::make_shared<Layer>();
        std::weak_ptr<Probe> leaving;
        bool aliveAfterLeaving = false;
        int32_t nextVisits = 0;
        {
            auto child = std::make_shared<Probe>();
            auto next = std::make_shared<Probe>();
            layer->addChild(child);
            layer->addChild(next);
            leaving = child;
            const auto leave = [&, byDestroy = testCase.byDestroy]
            {
                if (byDestroy)
                {
                    layer->destroy();
                }
                else
                {
                    layer->remove(leaving.lock().get());
                }
                // Records whether the child survived its own removal long enough to finish the
                // callback.
                aliveAfterLeaving = !leaving.expired();
            };
            (testCase.duringRender ? child->onRender : child->onUpdate) = leave;
            next->onRender = next->onUpdate = [&] { ++nextVisits; };
        }
        // The layer holds the only handle to the child.
        PaintMode mode;
        if (testCase.duringRender)
        {
            layer->render(mode, FastMatrix4::identity());
        }
        else
        {
            layer->update(0.1);
        }
        EXPECT_TRUE(aliveAfterLeaving);
        EXPECT_TRUE(leaving.expired()); // released once the loop is over
        EXPECT_EQ(0, nextVisits);       // shifted into the slot already passed, or gone
        // remove drops only the child, leaving next; destroy empties the layer.
        EXPECT_EQ(testCase.byDestroy ? 0 : 1, layer->get_length());
    }
}

TEST_F(DisplayTree, ParentLinksAndFinalTransformation)
{
    auto outer = std::make_shared<Layer>();
    auto inner = std::make_shared<Layer>();
    outer->x = 100;
    inner->x = 10;
    outer->addChild(inner);
    EXPECT_EQ(outer, inner->parent.lock());
    // _20 holds the x translation: outer 100 plus inner 10.
    EXPECT_EQ(110.0f, inner->getFinalTransformation()._20);
    inner->removeFromParent();
    EXPECT_EQ(0, outer->get_length());
    outer.reset(); // a dead parent is no parent
    EXPECT_EQ(10.0f, inner->getFinalTransformation()._20);
    // Removing a child whose parent is gone must not fail.
    inner->removeFromParent();
}

TEST_F(DisplayTree, SortYOrdersAscending)
{
    Layer layer;
    for (float y : {30.0f, 10.0f, 20.0f})
    {
        auto p = std::make_shared<Probe>();
        p->y = y;
        layer.addChild(p);
    }
    // Sorts mChildren in place by rising y.
    layer.sortY();
    EXPECT_EQ(10.0f, layer.mChildren[0]->y);
    EXPECT_EQ(20.0f, layer.mChildren[1]->y);
    EXPECT_EQ(30.0f, layer.mChildren[2]->y);
}

TEST_F(DisplayTree, DrawAreaIsTheChildrenBoundsWithinTheClipInVirtualPixels)
{
    Layer layer;
    auto a = std::make_shared<Probe>();
    auto b = std::make_shared<Probe>();
    a->bounds = MinMax::from(0, 0, 50, 50);
    b->bounds = MinMax::from(40, 40, 200, 120);
    layer.addChild(a);
    layer.addChild(b);
    MinMax area;
    area.reset();
    // Without drawArea the result is the union of the children: max x from b's 200.
    layer.getDrawArea(area);
    EXPECT_EQ(200.0f, area.max.x);
    layer.drawArea = std::make_shared<MinMax>(MinMax::from(10, 10, 100, 100));
    layer.scaleArea.set(1, 2, 3, 4);
    area.reset();
    layer.getDrawArea(area);
    // Once drawArea is set the children's union (0 to 200, 0 to 120) is clipped to it, 10 to 100.
    EXPECT_EQ(10.0f, area.min.x);
    EXPECT_EQ(100.0f, area.max.x);
    EXPECT_EQ(100.0f, area.max.y);
    EXPECT_EQ(3.0f, layer.scaleArea.max.x); // the clip's scratch box is untouched
}

TEST_F(DisplayTree, StageDefaults)
{
    Stage stage;
    ASSERT_EQ(1u, stage.cameras.size());
    EXPECT_EQ(stage.cameras[0], stage.defaultCamera());
    ASSERT_EQ(1u, stage.defaultCamera()->mChildren.size());
    EXPECT_EQ(stage.world, stage.defaultCamera()->mChildren[0]);
    // The world is the camera's child, yet it holds no parent link.
    EXPECT_TRUE(stage.world->parent.expired());
    EXPECT_EQ(nullptr, stage.cameraAt(-1));
    EXPECT_EQ(nullptr, stage.cameraAt(1));
    // Minus half of the virtual width, 1280.
    EXPECT_EQ(-640.0f, stage.defaultCamera()->pivotX);
    stage.set_x(10);
    EXPECT_EQ(10.0f, stage.mMatrix._30);

    auto probe = std::make_shared<Probe>();
    stage.addChild(probe);
    stage.render();
    // 640 + 10 in x, 720 / 2 in y.
    EXPECT_NEAR(650.0f, probe->origin().x, 1e-4); // world origin at the screen centre, shifted by x
    EXPECT_NEAR(360.0f, probe->origin().y, 1e-4);
    auto sub = std::make_shared<Stage>();
    stage.addSubStage(sub);
    stage.removeSubStage(sub);
    // Removing a sub stage that is no longer there must not fail.
    stage.removeSubStage(sub);
    EXPECT_TRUE(stage.subStages.empty());
}

TEST_F(DisplayTree, CameraLimits)
{
    // One update brings camera.x to minus the target, clamped so the 1280-wide view stays in the
    // limits: 100 is pushed to 640, 1900 to 2000 − 640 = 1360, and a limit narrower than the view
    // is not clamped.
    const struct
    {
        const char* name;
        double limitWidth, targetX;
        float expectX;
    } cases[] = {
        {"left edge kept at 0", 2000, 100, -640},
        {"right edge kept at 2000", 2000, 1900, -1360},
        {"inside the limits", 2000, 1000, -1000},
        {"narrower than the view: unclamped", 1000, 100, -100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera camera;
        camera.limits(0, -1000, c.limitWidth, 3000);
        camera.setTarget(c.targetX, 0);
        camera.update(1.0 / 60);
        EXPECT_EQ(c.expectX, camera.x);
    }
}

TEST_F(DisplayTree, CameraShakesEverySeventhTickAndStops)
{
    auto saved = Camera::random;
    // Fixes the random source so the displacement is predictable; restored at the end.
    Camera::random = [] { return 0.0; };
    Camera camera;
    camera.shake(1, 10, 10, 0.1);
    std::vector<int32_t> displaced;
    for (int32_t tick = 1; tick <= 70; ++tick)
    {
        camera.update(1.0 / 60);
        if (camera.x != 0)
        {
            displaced.push_back(tick);
        }
        if (tick == 7)
        {
            // After 7 ticks of a one-second shake, 53/60 of the time is left, scaling twice the
            // amplitude of 10.
            EXPECT_NEAR(10 * 2 * (53.0 / 60), camera.x, 1e-4);
        }
    }
    // Displaced on every seventh tick until 56; tick 63 is past the one second.
    EXPECT_EQ((std::vector<int32_t>{7, 14, 21, 28, 35, 42, 49, 56}), displaced);

    // An endless shake keeps its full amplitude instead of running off.
    camera.shake();
    // -1 marks an endless shake, which never decays and stays within 20 over 600 ticks.
    EXPECT_EQ(-1, camera.mTotalTime);
    for (int32_t tick = 0; tick < 600; ++tick)
    {
        camera.update(1.0 / 60);
        EXPECT_LE(std::abs(camera.x), 20.0f);
    }
    camera.stopShake();
    camera.update(1.0 / 60);
    EXPECT_EQ(0.0f, camera.x);
    Camera::random = saved;
}

TEST_F(DisplayTree, CameraConversionsAreInverse)
{
    Camera camera;
    camera.x = -300;
    camera.y = 40;
    for (float scale : {1.0f, 0.5f, 3.0f})
    {
        camera.scaleX = scale;
        camera.scaleY = scale;
        for (double v : {-100.0, 0.0, 640.0, 2000.0})
        {
            // worldToCamera and screenToWorld must undo each other for every offset and scale
            // tried.
            EXPECT_NEAR(v, camera.screenToWorldX(camera.worldToCameraX(v)), 1e-9);
            EXPECT_NEAR(v, camera.screenToWorldY(camera.worldToCameraY(v)), 1e-9);
        }
    }
    camera.scaleX = camera.scaleY = 1;
    camera.x = camera.y = 0;
    // With no offset and scale 1 the view is 0 to 1280 by 0 to 720, so x -10 and y 730, both 5
    // wide, are outside.
    EXPECT_TRUE(camera.isVisible(100, 100, 5));
    EXPECT_FALSE(camera.isVisible(-10, 100, 5));
    EXPECT_FALSE(camera.isVisible(100, 730, 5));
}
