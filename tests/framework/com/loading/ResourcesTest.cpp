/*
 * Tests Resources, which calls load on each added Resource in order with a shared completion
 * callback, counts the reports in loadedCount and fires its own callback once the count reaches
 * the number of resources. FakeResource logs each call and either reports at once or keeps the
 * callback in pending, so the test can report later and in any order. Batch wraps a Resources with
 * a log and a finish counter. unload calls each resource's unload and empties the list.
 */
#include "com/loading/Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using com::loading::Resource;
using com::loading::Resources;

// A resource that logs its calls and reports either at once or when the test says so.
class FakeResource : public Resource
{
public:
    FakeResource(std::vector<std::string>& log, std::string name, bool synchronous)
        : mLog(log), mName(std::move(name)), mSynchronous(synchronous)
    {
    }

    // Holds the completion callback of a fake that does not report at once; each call to it is one
    // report, and it can be called again.
    std::function<void()> pending;

    void load(std::function<void()> onDone) override
    {
        mLog.push_back("load " + mName);
        if (mSynchronous)
        {
            // Reporting from inside load means Resources may finish before its own load call
            // returns.
            onDone();
        }
        else
        {
            pending = std::move(onDone);
        }
    }

    void unload() override { mLog.push_back("unload " + mName); }

private:
    // Points into Batch::log, which is declared before Batch::resources and so is destroyed after
    // the resources that write to it.
    std::vector<std::string>& mLog;
    std::string mName;
    bool mSynchronous;
};

struct Batch
{
    std::vector<std::string> log;
    Resources resources;
    int finished = 0;

    std::shared_ptr<FakeResource> add(const std::string& name, bool synchronous = true)
    {
        auto resource = std::make_shared<FakeResource>(log, name, synchronous);
        resources.add(resource);
        return resource;
    }

    void load()
    {
        resources.load(
            [this]
            {
                ++finished;
                log.push_back("finish");
            });
        // Logged after load returns, so the log shows whether the finish happened inside load.
        log.push_back("returned");
    }
};

// With reports made at once, the finish happens inside the last resource's load, before
// "returned".
TEST(Resources, SynchronousResourcesLoadInOrderAndFinishInsideTheLastLoad)
{
    for (int count : {1, 3})
    {
        SCOPED_TRACE(count);
        Batch batch;
        std::vector<std::string> expected;
        for (int index = 0; index < count; ++index)
        {
            batch.add(std::to_string(index));
            expected.push_back("load " + std::to_string(index));
        }
        expected.insert(expected.end(), {"finish", "returned"});

        batch.load();

        EXPECT_EQ(batch.log, expected);
        EXPECT_EQ(batch.resources.loadedCount, count);
    }
}

TEST(Resources, LateReportsInAnyOrderCompleteOnTheLast)
{
    Batch batch;
    auto a = batch.add("a", false);
    auto b = batch.add("b", false);
    auto c = batch.add("c", false);
    batch.load();
    EXPECT_EQ(batch.finished, 0);

    // Reports come in the order c, a, b, and only the third one triggers the finish.
    c->pending();
    a->pending();
    EXPECT_EQ(batch.finished, 0);
    b->pending();
    EXPECT_EQ(batch.finished, 1);

    // A report beyond the number of resources does not complete the batch again.
    b->pending();
    EXPECT_EQ(batch.finished, 1);
}

// With zero resources the completion fires inside load.
TEST(Resources, EmptyBatchCompletesAtOnce)
{
    Batch batch;
    batch.load();
    EXPECT_EQ(batch.log, (std::vector<std::string>{"finish", "returned"}));
}

TEST(Resources, UnloadEmptiesTheBatchWhichCanBeFilledAndLoadedAgain)
{
    Batch batch;
    // Unloading an empty batch calls nothing.
    batch.resources.unload();
    EXPECT_TRUE(batch.log.empty());

    batch.add("a");
    batch.add("b");
    batch.load();
    batch.resources.unload();
    EXPECT_TRUE(batch.resources.resources.empty());
    // The count from the last load is kept through unload; the next load restarts it, which is why
    // it reads 1 after one resource.
    EXPECT_EQ(batch.resources.loadedCount, 2);

    batch.log.clear();
    batch.add("c");
    batch.load();
    EXPECT_EQ(batch.log, (std::vector<std::string>{"load c", "finish", "returned"}));
    EXPECT_EQ(batch.resources.loadedCount, 1);

    batch.resources.unload();
    EXPECT_EQ(batch.log.back(), "unload c");
}

TEST(Resources, LoadingAFilledBatchAgainLoadsAndCompletesAgain)
{
    Batch batch;
    batch.add("a");
    batch.add("b");
    batch.load();
    batch.load();
    // Each load calls every resource again and completes once, so two loads give two finishes.
    EXPECT_EQ(batch.finished, 2);
    EXPECT_EQ(batch.log, (std::vector<std::string>{"load a", "load b", "finish", "returned", "load a", "load b",
                                                   "finish", "returned"}));
}

} // namespace
