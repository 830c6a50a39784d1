/*
 * Checks the pool's lending order. Added targets start out lent, and release returns them.
 * getFreeImageId hands them out in creation order and returns -1 when none is free.
 */
#include "com/helpers/RenderTargetPool.h"

#include "kit/Errors.h"

#include <gtest/gtest.h>

using com::helpers::RenderTargetPool;

TEST(RenderTargetPool, LendsFreeTargetsInCreationOrder)
{
    RenderTargetPool pool;
    EXPECT_EQ(-1, pool.getFreeImageId());
    pool.addRenderTarget(2);
    pool.addRenderTarget(3);
    EXPECT_EQ(-1, pool.getFreeImageId());
    pool.release(3);
    pool.release(2);
    pool.release(2); // a second release is harmless
    EXPECT_EQ(2, pool.getFreeImageId());
    EXPECT_EQ(3, pool.getFreeImageId());
    EXPECT_EQ(-1, pool.getFreeImageId());
    pool.releaseAll();
    EXPECT_EQ(2, pool.getFreeImageId());
    pool.clear();
    EXPECT_EQ(-1, pool.getFreeImageId());
}

TEST(RenderTargetPool, ReleasingAnUnknownIdRaises)
{
    RenderTargetPool pool;
    pool.addRenderTarget(2);
    // Releasing an id that was never added raises an error, whose text the test reads through
    // kit::errorOf.
    EXPECT_EQ("render target 0 not found", kit::errorOf([&] { pool.release(0); }));
}
