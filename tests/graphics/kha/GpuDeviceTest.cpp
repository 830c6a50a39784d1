#include "kha/GpuDevice.h"

#include "kha/Image.h"
#include "kit/HeadlessGpu.h"
#include "kit/Pixels.h"
#include "graphics/kha/GpuFixture.h"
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

// Images may outlive the context (a test resets the device between cases): their GL names are not freed
// into the next context, where the same numbers belong to other objects.
TEST(GpuDevice, ResetLeavesSurvivingObjectsHarmless)
{
    kit::headlessGpu();
    const std::vector<uint8_t> blue = {0, 0, 255, 255};
    auto survivor = kha::Image::fromBytes(blue, 1, 1);
    const uint32_t name = survivor->textureForSampling();
    kha::GpuDevice::reset();
    kit::headlessGpu();
    // New names count up from the start again: make textures until one reuses the survivor's number.
    std::vector<std::shared_ptr<kha::Image>> fresh;
    while (fresh.size() <= name && (fresh.empty() || fresh.back()->textureForSampling() != name))
    {
        fresh.push_back(kha::Image::fromBytes(blue, 1, 1));
    }
    ASSERT_EQ(fresh.back()->textureForSampling(), name);
    survivor.reset();
    fixture::Drawer drawer;
    auto target = kha::Image::createRenderTarget(4, 4);
    drawer.textured(*target, fresh.back(), fixture::projectionFor(*target), {0, 0, 4, 4});
    EXPECT_EQ(fixture::probe(*target, 2, 2), (kit::Rgba{0, 0, 255, 255}));
}
