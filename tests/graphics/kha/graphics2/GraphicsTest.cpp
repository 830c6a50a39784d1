#include "kha/graphics2/Graphics.h"

#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/Image.h"
#include "kha/Kravur.h"

#include "graphics/kha/GpuFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using kha::Color;
using kha::Image;
using kha::math::FastMatrix3;
using kit::kBlack;
using kit::kWhite;
using kit::Rgba;

namespace
{

std::shared_ptr<kha::Kravur> dejaVuSans()
{
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return kha::Kravur::fromBytes({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
}

} // namespace

TEST(Graphics2, BeginClearsOnlyWhenAsked)
{
    kit::headlessGpuWithShaders();
    auto target = Image::createRenderTarget(8, 8);
    auto& g = target->get_g2();
    g.begin(true, Color(0xFF00FF00u));
    g.end();
    EXPECT_EQ(fixture::probe(*target, 3, 3), (Rgba{0, 255, 0, 255}));
    g.begin(false);
    g.end();
    EXPECT_EQ(fixture::probe(*target, 3, 3), (Rgba{0, 255, 0, 255}));
    g.begin();
    g.end();
    EXPECT_EQ(fixture::probe(*target, 3, 3), kBlack) << "the default clear colour";
}

// The pause overlay's calls: a scale of 0.75 set as the transformation, then a rectangle and a triangle.
TEST(Graphics2, ShapesFollowTheTransformation)
{
    kit::headlessGpuWithShaders();
    auto target = Image::createRenderTarget(64, 64);
    auto& g = target->get_g2();
    g.begin(true, Color(Color::Black));
    g.set_transformation(FastMatrix3(0.75f, 0, 0, 0, 0.75f, 0, 0, 0, 1));
    g.set_color(Color::fromFloats(0.5f, 0.5f, 0.5f, 0.5f));
    g.fillRect(0, 0, 40, 40);
    g.set_color(Color::White);
    g.fillTriangle(40, 8, 80, 24, 40, 40);
    g.set_transformation(FastMatrix3::identity());
    g.end();
    struct Probe
    {
        int x, y;
        Rgba expected;
    };
    const Probe probes[] = {
        {2, 2, {64, 64, 64, 255}},   // half grey at half alpha over black
        {29, 29, {64, 64, 64, 255}}, // inside the scaled rectangle
        {31, 31, kBlack},            // 40 x 0.75 = 30: outside
        {33, 18, kWhite},            // inside the scaled triangle (30,6) (60,18) (30,30)
        {58, 8, kBlack},             // beside it
        {45, 28, kBlack},
    };
    for (const Probe& p : probes)
    {
        EXPECT_TRUE(kit::near(fixture::probe(*target, p.x, p.y), p.expected))
            << "at " << p.x << ", " << p.y << ": " << fixture::probe(*target, p.x, p.y);
    }
}

// Images are premultiplied and tinted by the colour: the tint's alpha scales colour and coverage alike.
TEST(Graphics2, DrawImageTintsAndBlendsPremultipliedPixels)
{
    kit::headlessGpuWithShaders();
    // 2 by 1: an opaque orange texel and a half-covered one, premultiplied.
    const uint8_t texels[] = {200, 100, 50, 255, 100, 50, 0, 128};
    auto image = Image::fromBytes(texels, 2, 1);
    auto target = Image::createRenderTarget(16, 8);
    auto& g = target->get_g2();
    g.begin(true, Color(Color::White));
    g.drawImage(image, 3, 2);
    g.set_color(Color::fromFloats(1, 0.5f, 1, 0.5f));
    g.drawImage(image, 8, 5);
    g.set_color(Color::White);
    g.end();
    struct Probe
    {
        int x, y;
        Rgba expected;
    };
    const Probe probes[] = {
        {3, 2, {200, 100, 50, 255}},  // as stored
        {4, 2, {227, 177, 127, 255}}, // 100 + 255 x (1 - 128/255), ...
        {2, 2, kWhite},
        {5, 2, kWhite},
        {3, 3, kWhite},
        {8, 5, {228, 153, 153, 255}}, // (200, 50, 50) x 0.5 over white at half coverage
        {9, 5, {241, 204, 191, 255}}, // (100, 25, 0) x 0.5 over white at a quarter coverage
    };
    for (const Probe& p : probes)
    {
        EXPECT_TRUE(kit::near(fixture::probe(*target, p.x, p.y), p.expected, 2))
            << "at " << p.x << ", " << p.y << ": " << fixture::probe(*target, p.x, p.y);
    }
}

TEST(Graphics2, ScissorLimitsShapes)
{
    kit::headlessGpuWithShaders();
    auto target = Image::createRenderTarget(32, 32);
    auto& g = target->get_g2();
    g.begin(true, Color(Color::Black));
    g.scissor(8, 4, 10, 6);
    g.set_color(Color::White);
    g.fillRect(0, 0, 32, 32);
    g.disableScissor();
    g.end();
    EXPECT_EQ(fixture::probe(*target, 8, 4), kWhite);
    EXPECT_EQ(fixture::probe(*target, 17, 9), kWhite);
    EXPECT_EQ(fixture::probe(*target, 18, 9), kBlack);
    EXPECT_EQ(fixture::probe(*target, 17, 10), kBlack);
}

// Light pixels appear inside the text's box (its width by two line heights) and nowhere else, on both
// lines, on a render target and on the window.
TEST(Graphics2, DrawStringStaysInsideTheTextBox)
{
    kit::headlessGpuWithShaders();
    auto font = dejaVuSans();
    const std::string text = "Hi\nly";
    const float x = 10;
    const float y = 5;
    const float right = x + font->width(16, text);
    const float lineHeight = font->height(16);
    auto target = Image::createRenderTarget(64, 64);
    kha::Framebuffer window;
    for (kha::Canvas* canvas : {static_cast<kha::Canvas*>(target.get()), static_cast<kha::Canvas*>(&window)})
    {
        SCOPED_TRACE(canvas == &window ? "window" : "render target");
        auto& g = canvas->get_g2();
        g.begin(true, Color(Color::Black));
        g.set_font(font);
        g.set_fontSize(16);
        g.set_color(Color::White);
        g.drawString(text, x, y);
        g.end();
        const auto pixels =
            canvas == &window ? kha::GpuDevice::i->readWindowPixels(0, 0, 64, 64) : target->readPixels();
        int lightOutside = 0;
        int lightOnLine[2] = {0, 0};
        for (int py = 0; py < 64; ++py)
        {
            for (int px = 0; px < 64; ++px)
            {
                if (kit::pixelAt(pixels, 64, px, py).r < 100)
                {
                    continue;
                }
                const bool inside = px >= x && px < right && py >= y && py < y + 2 * lineHeight;
                if (!inside)
                {
                    ++lightOutside;
                }
                else
                {
                    ++lightOnLine[py < y + lineHeight ? 0 : 1];
                }
            }
        }
        EXPECT_EQ(lightOutside, 0);
        EXPECT_GT(lightOnLine[0], 20);
        EXPECT_GT(lightOnLine[1], 20);
    }
}

// Glyph coverage comes from the atlas; the colour is the text's own, its alpha scaling the coverage.
TEST(Graphics2, DrawStringTakesItsColourFromTheColour)
{
    kit::headlessGpuWithShaders();
    auto font = dejaVuSans();
    auto target = Image::createRenderTarget(64, 64);
    auto& g = target->get_g2();
    g.begin(true, Color(Color::Black));
    g.set_font(font);
    g.set_fontSize(48);
    g.set_color(Color(0xFFFF8000u));
    g.drawString("I", 4, 0);
    g.set_color(Color(0x80FF8000u));
    g.drawString("I", 34, 0);
    g.end();
    // The brightest pixel of each stem: fully covered, so the colour itself, then at half alpha.
    const auto pixels = target->readPixels();
    Rgba brightest[2] = {kBlack, kBlack};
    for (int py = 0; py < 64; ++py)
    {
        for (int px = 0; px < 64; ++px)
        {
            const Rgba p = kit::pixelAt(pixels, 64, px, py);
            Rgba& best = brightest[px < 32 ? 0 : 1];
            if (p.r > best.r)
            {
                best = p;
            }
        }
    }
    EXPECT_EQ(brightest[0], (Rgba{255, 128, 0, 255}));
    EXPECT_TRUE(kit::near(brightest[1], Rgba{128, 64, 0, 255}, 2)) << brightest[1];
}
