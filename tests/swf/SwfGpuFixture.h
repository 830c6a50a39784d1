#pragma once

#include "authoring/Movie.h"
#include "com/framework/utils/Input.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "extraSwf/SwfDB.h"
#include "extraSwf/SwfUploader.h"
#include "extraSwf/display/Sprite.h"
#include "kha/Color.h"
#include "kha/Image.h"
#include "kha/Shaders.h"
#include "kha/Window.h"
#include "kha/graphics4/Graphics.h"
#include "kit/HeadlessGpu.h"
#include "kit/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace swfgpu
{

using com::gEngine::GEngine;
using extraSwf::SwfDB;
using extraSwf::display::Sprite;

inline constexpr kit::Rgba kBlack{0, 0, 0, 255};
inline constexpr kit::Rgba kRed{255, 0, 0, 255};
inline constexpr kit::Rgba kGreen{0, 255, 0, 255};
inline constexpr kit::Rgba kBlue{0, 0, 255, 255};

inline authoring::Rgba rgba(int r, int g, int b, int a = 255)
{
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}

// A filled rectangle shape of the colour, in pixels.
inline authoring::Shape rectShape(double x, double y, double w, double h, authoring::Rgba color)
{
    authoring::Shape shape;
    shape.fill(authoring::Path::rect(x, y, w, h), color);
    return shape;
}

// A renderer of the 1280 by 720 virtual screen over a size-only window, on the headless GPU with one
// sample. `root` is a layer of the stage's world placed so that its coordinates are virtual-screen pixels
// (the camera shows the world origin at the screen's centre).
class SwfGpuTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        kit::headlessGpu();
        if (!kha::Shaders::has("simple_vert"))
        {
            kha::Shaders::init();
        }
    }

    void SetUp() override { start(1280, 720); }

    void TearDown() override
    {
        if (SwfDB::i)
        {
            SwfDB::i->clear();
        }
        SwfDB::reset();
        if (GEngine::i)
        {
            GEngine::i->unload();
        }
        GEngine::reset();
        kha::Window::reset();
        com::framework::utils::Input::i.reset();
    }

    void start(int32_t windowWidth, int32_t windowHeight)
    {
        TearDown();
        kha::Window::create(nullptr, windowWidth, windowHeight);
        GEngine::create(1280, 720, 1);
        GEngine::i->createDefaultPainters();
        com::framework::utils::Input::init();
        root = std::make_shared<com::gEngine::display::Layer>();
        root->x = -640;
        root->y = -360;
        GEngine::i->mStage->addChild(root);
    }

    // Imports the movie straight from memory under name.
    static void load(const std::string& name, const authoring::Movie& movie, bool bake = false)
    {
        extraSwf::SwfUploader uploader;
        const std::vector<uint8_t> bytes = movie.bytes();
        uploader.upload(
            bytes, name, [] {}, 4.0, 0.1, bake);
    }

    std::shared_ptr<Sprite> show(const std::string& name, int32_t id = -1)
    {
        auto clip = std::make_shared<Sprite>(name, id);
        root->addChild(clip);
        return clip;
    }

    // Draws the stage over a black buffer and reads it back; returns the draw calls.
    int32_t renderStage(kha::Color background = kha::Color(kha::Color::Black))
    {
        auto& g = GEngine::i->mTempBuffer->get_g4();
        g.begin();
        g.clear(background);
        g.end();
        GEngine::drawCount = 0;
        GEngine::i->mStage->render();
        pixels = GEngine::i->mTempBuffer->readPixels();
        return GEngine::drawCount;
    }

    // The buffer pixel under the virtual-screen point (x, y).
    kit::Rgba at(double x, double y) const
    {
        const auto bx = static_cast<int>(std::floor(x * GEngine::i->scaleWidth));
        const auto by = static_cast<int>(std::floor(y * GEngine::i->scaleHeigth));
        return kit::pixelAt(pixels, GEngine::i->mTempBuffer->get_width(), bx, by);
    }

    std::shared_ptr<com::gEngine::display::Layer> root;
    std::vector<uint8_t> pixels;
};

} // namespace swfgpu
