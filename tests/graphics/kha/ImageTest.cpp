#include "kha/Image.h"

#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/graphics2/Graphics.h"
#include "kit/Errors.h"
#include "kit/GlHook.h"
#include "kit/HeadlessGpu.h"
#include "lang/Error.h"

#include "graphics/kha/GpuFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using kha::CompressedFormat;
using kha::Image;
using kha::graphics4::CompareMode;
using kha::graphics4::DepthStencilFormat;
using kha::graphics4::TextureFormat;
using kit::Rgba;

namespace
{

// Draws the image over a whole 8 by 8 target and returns the target's centre pixel.
Rgba sampledCentre(const std::shared_ptr<Image>& image)
{
    fixture::Drawer drawer;
    auto target = Image::createRenderTarget(8, 8);
    drawer.textured(*target, image, fixture::projectionFor(*target), {0, 0, 8, 8});
    return fixture::probe(*target, 4, 4);
}

// The depth and stencil values at (x, y) of a target that has both, read straight from GL.
std::pair<float, int> depthAndStencilAt(Image& target, int x, int y)
{
    target.get_g4().begin();
    float depth = -1;
    uint8_t stencil = 0xAA;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    target.get_g4().end();
    return {depth, stencil};
}

// A quad of one colour over the whole 4 by 4 target at clip depth z (window depth (z + 1) / 2), tested LESS
// against the depth buffer without writing it.
void drawAtDepth(fixture::Drawer& drawer, Image& target, float z, std::array<float, 4> rgba)
{
    drawer.writeColoredQuad({0, 0, 4, 4}, rgba, z);
    auto pipeline = drawer.pipeline(false);
    pipeline->depthMode = CompareMode::Less;
    drawer.drawWith(pipeline, target, fixture::projectionFor(target), drawer.mColoredVertices, drawer.mIndices);
}

} // namespace

TEST(Image, ZeroOrNegativeSizesAreRefused)
{
    kit::headlessGpu();
    const std::vector<uint8_t> bytes(64, 0);
    const std::pair<int, int> sizes[] = {{0, 10}, {10, 0}, {-3, 4}, {0, 0}};
    for (const auto& [w, h] : sizes)
    {
        SCOPED_TRACE(testing::Message() << w << " by " << h);
        for (const auto& make :
             std::vector<std::function<void()>>{
                 [&] { Image::createRenderTarget(w, h); },
                 [&] { Image::create(w, h); },
                 [&] { Image::fromBytes(bytes, w, h); },
                 [&] { Image::fromCompressed(CompressedFormat::DXT5, bytes, w, h); },
             })
        {
            EXPECT_NE(kit::errorOf(make).find("width and height must be at least 1"), std::string::npos);
        }
    }
}

TEST(Image, TooFewBytesAreRefused)
{
    kit::headlessGpu();
    const std::vector<uint8_t> bytes(15, 0);
    EXPECT_NE(kit::errorOf([&] { Image::fromBytes(bytes, 2, 2); }).find("too short"), std::string::npos);
    EXPECT_NE(kit::errorOf([&] { Image::fromBytes(bytes, 1, 1, TextureFormat::RGBA128); }).find("too short"),
              std::string::npos);
    EXPECT_NE(kit::errorOf([&] { Image::fromCompressed(CompressedFormat::DXT5, bytes, 4, 4); }).find("too short"),
              std::string::npos);
    // A 5 by 5 picture needs four blocks.
    const std::vector<uint8_t> three(48, 0);
    EXPECT_NE(kit::errorOf([&] { Image::fromCompressed(CompressedFormat::ASTC, three, 5, 5); }).find("too short"),
              std::string::npos);
}

TEST(Image, PixelsKeepTheirRowsAndValues)
{
    kit::headlessGpu();
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128, 1, 2, 3, 4, 10, 20, 30, 40};
    auto image = Image::fromBytes(rgba, 2, 2);
    EXPECT_EQ(image->get_width(), 2);
    EXPECT_EQ(image->get_realHeight(), 2);
    EXPECT_EQ(image->readPixels(), rgba);

    const float floats[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    std::vector<uint8_t> bytes(sizeof(floats));
    std::memcpy(bytes.data(), floats, sizeof(floats));
    auto wide = Image::fromBytes(bytes, 1, 1, TextureFormat::RGBA128);
    EXPECT_TRUE(kit::near(fixture::probe(*wide, 0, 0), {255, 128, 0, 255}));
}

TEST(Image, CompressedBlocksDecode)
{
    kit::headlessGpu();
    struct Case
    {
        CompressedFormat format;
        std::vector<uint8_t> block;
    };
    const Case cases[] = {
        // Alpha 255 everywhere; both end colours pure red in RGB565.
        {CompressedFormat::DXT5, {255, 255, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}},
        // A constant-colour (void extent) block of red.
        {CompressedFormat::ASTC,
         {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format == CompressedFormat::DXT5 ? "DXT5" : "ASTC");
        auto image = Image::fromCompressed(c.format, c.block, 4, 4);
        EXPECT_EQ(sampledCentre(image), (Rgba{255, 0, 0, 255}));
    }
}

TEST(Image, RenderTargetsStartTransparentAndUnloadOnce)
{
    kit::headlessGpu();
    auto target = Image::createRenderTarget(5, 3, TextureFormat::RGBA32, DepthStencilFormat::DepthAutoStencilAuto, 4);
    EXPECT_EQ(target->get_samples(), 1) << "single samples are forced in pixel tests";
    EXPECT_EQ(target->get_realWidth(), 5);
    EXPECT_EQ(fixture::probe(*target, 4, 2), (Rgba{0, 0, 0, 0}));
    target->get_g4().begin();
    target->get_g4().clear(kha::Color::Red, 1.0f, 0);
    target->get_g4().end();
    EXPECT_EQ(fixture::probe(*target, 4, 2), (Rgba{255, 0, 0, 255}));
    target->unload();
    target->unload();
    EXPECT_FALSE(target->isLoaded());
    EXPECT_THROW(target->readPixels(), lang::Error);
    EXPECT_THROW(target->get_g4().begin(), lang::Error);
}

// A new target with depth and stencil starts transparent black, at the far plane and with stencil 0, whatever masks,
// clear values and pipelines came before. What it set for that is what the layer holds afterwards: a pipeline that
// does not write depth leaves it, and a clear gets the values it asks for.
TEST(Image, NewRenderTargetsStartClearedAtTheFarPlaneWhateverCameBefore)
{
    fixture::Drawer drawer;
    auto other = Image::createRenderTarget(4, 4, TextureFormat::RGBA32, DepthStencilFormat::Depth24Stencil8);
    const auto clearOther = [&]
    {
        other->get_g4().begin();
        other->get_g4().clear(kha::Color::Red, 0.0f, 5);
        other->get_g4().end();
    };
    const std::pair<const char*, std::function<void()>> before[] = {
        {"an ordinary draw, whose pipeline leaves depth writes off",
         [&] {
             drawer.colored(*other, fixture::projectionFor(*other), {0, 0, 4, 4}, {1, 1, 1, 1});
         }},
        {"a clear of another target to depth 0 and stencil 5", clearOther},
    };
    for (const auto& [name, action] : before)
    {
        SCOPED_TRACE(name);
        action();
        auto target = Image::createRenderTarget(4, 4, TextureFormat::RGBA32, DepthStencilFormat::Depth24Stencil8);
        EXPECT_EQ(fixture::probe(*target, 2, 2), (Rgba{0, 0, 0, 0}));
        EXPECT_EQ(depthAndStencilAt(*target, 2, 2), (std::pair{1.0f, 0}));
        drawAtDepth(drawer, *target, 0.0f, {1, 0, 0, 1});
        drawAtDepth(drawer, *target, 0.5f, {0, 0, 1, 1});
        EXPECT_EQ(fixture::probe(*target, 2, 2), kit::kBlue) << "the nearer quad wrote no depth";
        clearOther();
        EXPECT_EQ(depthAndStencilAt(*other, 1, 1), (std::pair{0.0f, 5}));
    }
}

// A read returns everything drawn before it. Mesa's threaded software rasteriser lets a read wait for queued
// drawing only when it finds the buffer written: in the framebuffer bound for drawing, or else in the first
// queued batch that uses it, which can be one that only samples it (a frame's final copy) ahead of the one that
// drew into it. Whether a read lands in that gap depends on the rasteriser's threads; what makes every read
// wait does not: the read buffer is the draw framebuffer too at the read. The canvas being drawn gets its
// framebuffer back for the draws that follow.
TEST(Image, AReadBindsItsBufferForDrawingTooAndGivesTheCanvasItsFramebufferBack)
{
    kit::headlessGpuWithShaders();
    auto target = Image::createRenderTarget(4, 4);
    kha::Framebuffer window(0);
    std::vector<std::pair<GLint, GLint>> bindings; // draw and read framebuffer at each read
    const auto readBoth = [&]
    {
        kit::GlHook<epoxy_glReadPixels> hook(
            [&](auto...) {
                bindings.emplace_back(kit::glInteger(GL_DRAW_FRAMEBUFFER_BINDING),
                                      kit::glInteger(GL_READ_FRAMEBUFFER_BINDING));
            });
        const std::vector<uint8_t> image = target->readPixels();
        const std::vector<uint8_t> screen = kha::GpuDevice::i->readWindowPixels(0, 0, 64, 64);
        return std::pair{kit::pixelAt(image, 4, 1, 1), kit::pixelAt(screen, 64, 1, 1)};
    };

    auto& g2 = window.get_g2();
    g2.begin(true, kha::Color::Black);
    g2.set_color(kha::Color::Blue);
    g2.fillRect(0, 0, 64, 64);
    auto& onTarget = target->get_g2();
    onTarget.begin(true, kha::Color::Red);
    EXPECT_EQ(readBoth(), std::pair(kit::kRed, kit::kBlue));
    onTarget.set_color(kha::Color::Green);
    onTarget.fillRect(0, 0, 4, 4);
    onTarget.end();
    EXPECT_EQ(readBoth(), std::pair(kit::kGreen, kit::kBlue)) << "drawn into the target after the read";
    ASSERT_EQ(bindings.size(), 4u);
    const GLint targetBuffer = bindings[0].first;
    EXPECT_NE(targetBuffer, 0);
    EXPECT_EQ(bindings, (std::vector<std::pair<GLint, GLint>>{
                            {targetBuffer, targetBuffer}, {0, 0}, {targetBuffer, targetBuffer}, {0, 0}}));
}
