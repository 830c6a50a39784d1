/*
 * Checks how Entity keeps its child list through update, destroy, pooling and messages.
 * RecordingEntity appends its updates and destroys to a log shared by a whole tree. It can run a
 * test action inside its update before the base update reaches its own children. Tree hangs a
 * given number of them under a plain root. Each test compares the log's order and the root's child
 * list, read as raw pointers, with the outcome expected after one or more passes.
 */
#include "com/framework/utils/Entity.h"

#include "lang/Error.h"
#include "lang/Trace.h"
#include "kit/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using com::framework::utils::Entity;

// An entity that writes its updates and destroys into a shared log and runs an optional action in update.
class RecordingEntity : public Entity
{
public:
    RecordingEntity(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}

    std::function<void(RecordingEntity&)> onTick;

    void update(double dt) override
    {
        mLog.push_back("update " + mName);
        if (onTick)
        {
            onTick(*this);
        }
        // The base update passes dt down to this entity's own children.
        Entity::update(dt);
    }

    void destroy() override
    {
        mLog.push_back("destroy " + mName);
        // Logging before the base call puts a parent's line ahead of its children's, as the
        // destroy test expects.
        Entity::destroy();
    }

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

struct Tree
{
    // Declared first so it is destroyed last, after root and kids, whose entities hold references
    // to it.
    std::vector<std::string> log;
    Entity root;
    std::vector<std::shared_ptr<RecordingEntity>> kids;

    explicit Tree(int count)
    {
        for (int index = 0; index < count; ++index)
        {
            kids.push_back(std::make_shared<RecordingEntity>(log, std::to_string(index)));
            root.addChild(kids.back());
        }
    }

    // Copies pointers of the root's current list so tests can compare membership and order.
    std::vector<Entity*> children() const
    {
        std::vector<Entity*> out;
        for (const auto& child : root.mChildren)
        {
            out.push_back(child.get());
        }
        return out;
    }
};

TEST(Entity, ChildDeadAfterItsOwnUpdateIsDestroyedAtOnceAndRemovedAfterThePass)
{
    Tree tree(3);
    bool stillListedWhenSiblingRuns = false;
    tree.kids[0]->onTick = [](RecordingEntity& self) { self.mIsDead = true; };
    // True only if the dead first child is still listed, so removal waits until the pass ends.
    tree.kids[1]->onTick = [&](RecordingEntity&) { stillListedWhenSiblingRuns = tree.root.mChildren.size() == 3; };

    tree.root.update(1.0 / 60);

    EXPECT_EQ(tree.log, (std::vector<std::string>{"update 0", "destroy 0", "update 1", "update 2"}));
    EXPECT_TRUE(stillListedWhenSiblingRuns);
    EXPECT_EQ(tree.children(), (std::vector<Entity*>{tree.kids[1].get(), tree.kids[2].get()}));
    EXPECT_EQ(tree.kids[0]->mParent, nullptr);
    // The pending removal list is drained once the pass is over.
    EXPECT_TRUE(tree.root.sToDelete.empty());
}

TEST(Entity, ChildMarkedDeadFromOutsideThePassGetsOneMoreUpdate)
{
    Tree tree(3);
    // The last sibling kills the first, whose turn has passed; the parent kills the middle one between passes.
    tree.kids[2]->onTick = [&](RecordingEntity&) { tree.kids[0]->die(); };
    tree.root.update(1.0 / 60);
    EXPECT_EQ(tree.children().size(), 3u);
    tree.kids[2]->onTick = nullptr;
    tree.kids[1]->die();

    tree.log.clear();
    tree.root.update(1.0 / 60);

    // Each child killed outside its own turn is updated once more, then destroyed, in list order.
    EXPECT_EQ(tree.log, (std::vector<std::string>{"update 0", "destroy 0", "update 1", "destroy 1", "update 2"}));
    EXPECT_EQ(tree.children(), (std::vector<Entity*>{tree.kids[2].get()}));
}

TEST(Entity, SeveralSiblingsDyingInOnePassRemoveExactlyThose)
{
    Tree tree(5);
    // Set before the pass, so each is destroyed in its own turn and removed after.
    tree.kids[1]->mIsDead = true;
    tree.kids[3]->mIsDead = true;

    tree.root.update(1.0 / 60);

    EXPECT_EQ(tree.children(), (std::vector<Entity*>{tree.kids[0].get(), tree.kids[2].get(), tree.kids[4].get()}));
}

TEST(Entity, ChildAppendedDuringThePassIsUpdatedInIt)
{
    Tree tree(2);
    auto late = std::make_shared<RecordingEntity>(tree.log, "late");
    tree.kids[0]->onTick = [&](RecordingEntity& self)
    {
        self.onTick = nullptr;
        // Grows the list while the pass walks it.
        for (int index = 0; index < 64; ++index)
        {
            tree.root.addChild(std::make_shared<Entity>());
        }
        tree.root.addChild(late);
    };

    tree.root.update(1.0 / 60);

    EXPECT_EQ(tree.log.back(), "update late");
    // 2 original children + 64 fillers + late = 67 entries.
    EXPECT_EQ(tree.root.currentCapacity(), 67);
}

TEST(Entity, UpdatePassesTheStepDownTheTree)
{
    struct Probe : Entity
    {
        double seen = 0;
        void update(double dt) override
        {
            seen = dt;
            Entity::update(dt);
        }
    };
    Entity root;
    // addChild returns the child it added, so the leaf can hang below it.
    auto middle = root.addChild(std::make_shared<Entity>());
    auto leaf = std::make_shared<Probe>();
    middle->addChild(leaf);

    root.update(0.25);

    EXPECT_EQ(leaf->seen, 0.25);
    EXPECT_EQ(leaf->mParent, middle.get());
}

TEST(Entity, DestroyReachesEveryChildOnceAndKeepsThemListed)
{
    Tree tree(2);
    auto grandchild = std::make_shared<RecordingEntity>(tree.log, "0.0");
    tree.kids[0]->addChild(grandchild);

    tree.root.destroy();

    // Depth-first: child 0, then its grandchild, then child 1.
    EXPECT_EQ(tree.log, (std::vector<std::string>{"destroy 0", "destroy 0.0", "destroy 1"}));
    // Destroy keeps both children listed but clears their parent pointer.
    EXPECT_EQ(tree.root.currentCapacity(), 2);
    EXPECT_EQ(tree.kids[0]->mParent, nullptr);
    EXPECT_FALSE(tree.root.isDead());
}

TEST(Entity, BasePoolRaisesForADeadChildAndForClear)
{
    Tree tree(2);
    // With pool set, a dead child is parked through limboStart, whose base version raises.
    tree.root.pool = true;
    tree.kids[1]->mIsDead = true;
    EXPECT_EQ("override this function recycle object", kit::errorOf([&] { tree.root.update(1.0 / 60); }));
    Entity empty;
    // Clear raises only when there is a child to park.
    EXPECT_NO_THROW(empty.clear());
    Tree other(1);
    EXPECT_THROW(other.root.clear(), lang::Error);
}

// A pooled entity type that counts how often it was parked.
class Pooled : public Entity
{
public:
    int32_t parked = 0;
    void limboStart() override { ++parked; }
};

// Adds nothing; exists so recycle's class matching can be tested.
class OtherPooled : public Pooled
{
};

TEST(Entity, PoolParksDeadChildrenAndRecycleRevivesOnlyTheRequestedClass)
{
    Entity root;
    root.pool = true;
    // With nothing parked, each recycle constructs and appends a child.
    auto first = root.recycle<Pooled>();
    auto second = root.recycle<OtherPooled>();
    EXPECT_EQ(root.numAliveChildren(), 2);

    first->die();
    second->die();
    // Parking keeps both children listed, sets mLimbo and counts them in mChildrenInLimbo.
    root.update(1.0 / 60);
    EXPECT_EQ(root.currentCapacity(), 2);
    EXPECT_EQ(root.mChildrenInLimbo, 2);
    EXPECT_EQ(root.numAliveChildren(), 0);
    EXPECT_EQ(first->parked, 1);
    EXPECT_TRUE(first->mLimbo);

    // A parked child is skipped by the pass and not parked twice.
    root.update(1.0 / 60);
    EXPECT_EQ(first->parked, 1);

    // OtherPooled is the only parked child of that class, though a Pooled comes first in the list.
    EXPECT_EQ(root.recycle<OtherPooled>(), second);
    EXPECT_FALSE(second->mLimbo);
    EXPECT_FALSE(second->isDead());
    EXPECT_EQ(root.mChildrenInLimbo, 1);

    // No parked OtherPooled remains: a new one is appended.
    auto fresh = root.recycle<OtherPooled>();
    EXPECT_NE(fresh, second);
    // The 2 parked-or-revived children + fresh = 3.
    EXPECT_EQ(root.currentCapacity(), 3);
    EXPECT_EQ(root.numAliveChildren(), 2);

    root.clear();
    // Clear parks the two alive children, so all 3 are in limbo.
    EXPECT_EQ(root.mChildrenInLimbo, 3);
    EXPECT_TRUE(fresh->mLimbo);
    // first comes first in the list, so it is revived.
    EXPECT_EQ(root.recycle<Pooled>(), first);
}

TEST(Entity, RecycleWithAnEmptyPoolAlwaysConstructs)
{
    Entity root;
    // Without pool set, nothing is parked and each call constructs.
    auto a = root.recycle<Entity>();
    auto b = root.recycle<Entity>();
    EXPECT_NE(a, b);
    EXPECT_EQ(root.numAliveChildren(), root.currentCapacity());
    EXPECT_EQ(a->mParent, &root);
}

TEST(Entity, NotifyTracesTheUnhandledMessage)
{
    std::vector<std::string> lines;
    // The previous sink is kept so it can be restored after the test.
    auto previous = lang::setTraceSink([&](const std::string& line) { lines.push_back(line); });
    Entity::notify(nullptr, "hit", "3");
    // A missing argument is traced as null.
    Entity::notify(nullptr, "hit", std::nullopt);
    lang::setTraceSink(previous);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Unhandled message: hit, args: 3", "Unhandled message: hit, args: null"}));
}

} // namespace
