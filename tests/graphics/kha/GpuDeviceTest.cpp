#include "kha/GpuDevice.h"

#include "kit/HeadlessGpu.h"
#include "lang/Error.h"

#include <gtest/gtest.h>

TEST(GpuDevice, HeadlessContextHasTheWindowSizeAndRefusesReadsOutsideIt)
{
    auto device = kit::headlessGpu();
    EXPECT_EQ(device->drawableWidth(), 64);
    EXPECT_EQ(device->drawableHeight(), 64);
    EXPECT_EQ(device->readWindowPixels(0, 0, 64, 64).size(), 64u * 64u * 4u);
    EXPECT_THROW(device->readWindowPixels(60, 0, 5, 1), lang::Error);
    EXPECT_THROW(device->readWindowPixels(0, 0, 0, 1), lang::Error);
    EXPECT_THROW(device->readWindowPixels(-1, 0, 1, 1), lang::Error);
}

TEST(GpuDevice, SampleLimitFollowsTheForcedSingleSample)
{
    auto device = kit::headlessGpu();
    device->set_forceSingleSample(false);
    EXPECT_GE(device->maxSamples(), 2) << "the software renderer offers multisampling";
    device->set_forceSingleSample(true);
    EXPECT_EQ(device->maxSamples(), 1);
}
