#pragma once

#include "com/gEngine/AnimationData.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/BasicSprite.h"
#include "com/gEngine/display/IDraw.h"
#include "com/gEngine/helper/RectangleDisplay.h"
#include "com/gEngine/painters/PaintMode.h"
#include "com/gEngine/painters/Painter.h"
#include "kha/Color.h"
#include "kha/Image.h"
#include "kha/graphics4/Graphics.h"
#include "kit/HeadlessGpu.h"
#include "kit/Pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sprites
{

using com::gEngine::AnimationData;
using com::gEngine::DrawArea;
using com::gEngine::Frame;
using com::gEngine::GEngine;
using kit::kBlack;
using kit::kBlue;
using kit::kGreen;
using kit::kRed;
using kit::kWhite;

// A renderer on the headless GPU with one sample, its buffer as large as the virtual screen (one virtual
// pixel is one buffer pixel), and a batching state to draw into it.
class RenderFixture : public testing::Test
{
protected:
    static void SetUpTestSuite() { kit::headlessGpuWithShaders(); }

    void SetUp() override { startEngine(64, 64); }
    void TearDown() override { GEngine::reset(); }

    void startEngine(int32_t width, int32_t height)
    {
        GEngine::reset();
        GEngine::create(width, height, 1);
        GEngine::i->createBuffer(width, height);
        com::gEngine::helper::RectangleDisplay::init(1);
        paintMode = com::gEngine::painters::PaintMode();
        // The shared sprite painters outlive every test; none starts with another test's vertices.
        using com::gEngine::display::BasicSprite;
        for (const auto* table :
             {&BasicSprite::simplePainters, &BasicSprite::alphaPainters, &BasicSprite::colorPainters})
        {
            for (const auto& painter : *table)
            {
                if (painter)
                {
                    painter->setVertexDataCounter(0);
                }
            }
        }
    }

    // A texture of width by height pixels given row by row from the top; returns its id.
    static int32_t addTexture(int32_t width, int32_t height, const std::vector<kit::Rgba>& texels)
    {
        return GEngine::i->addTexture(kha::Image::fromBytes(kit::bytesOf(texels), width, height));
    }

    // A one-frame animation of a width by height picture at the origin over the whole texture, corners in
    // the loaders' order: top-left, bottom-left, top-right, bottom-right.
    static std::shared_ptr<AnimationData> picture(int32_t texture, float width, float height)
    {
        auto data = std::make_shared<AnimationData>();
        data->name = "picture";
        data->texturesID = texture;
        auto frame = std::make_shared<Frame>();
        frame->vertexs = {0, 0, 0, height, width, 0, width, height};
        frame->UVs = {0, 0, 0, 1, 1, 0, 1, 1};
        frame->drawArea = std::make_shared<DrawArea>(0, 0, width, height);
        data->frames.push_back(frame);
        return data;
    }

    static void clearBuffer(kha::Color color)
    {
        auto& g = GEngine::i->mTempBuffer->get_g4();
        g.begin();
        g.clear(color);
        g.end();
    }

    void draw(com::gEngine::display::IDraw& drawable)
    {
        drawable.render(paintMode, kha::math::FastMatrix4::identity());
    }

    // Flushes the batch and reads the buffer back.
    void finish()
    {
        paintMode.render();
        pixels = GEngine::i->mTempBuffer->readPixels();
    }

    kit::Rgba at(int32_t x, int32_t y) const { return kit::pixelAt(pixels, GEngine::i->width, x, y); }

    com::gEngine::painters::PaintMode paintMode;
    std::vector<uint8_t> pixels;
};

} // namespace sprites
