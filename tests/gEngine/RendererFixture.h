#pragma once

#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/IDraw.h"
#include "com/gEngine/display/Stage.h"
#include "com/gEngine/painters/PaintInfo.h"
#include "com/gEngine/painters/PaintMode.h"
#include "com/gEngine/painters/Painter.h"
#include "com/helpers/MinMax.h"
#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/Image.h"
#include "kha/Window.h"
#include "kha/graphics4/Graphics.h"
#include "kha/graphics4/VertexBuffer.h"
#include "kit/HandClock.h"
#include "kit/HeadlessGpu.h"
#include "kit/Pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace renderer
{

using com::gEngine::GEngine;
using com::gEngine::painters::Painter;
using com::gEngine::painters::PaintInfo;
using com::gEngine::painters::PaintMode;
using kha::math::FastMatrix4;
using kha::math::FastVector4;

using kit::kBlack;
using kit::kBlue;
using kit::kGreen;
using kit::kRed;

// A drawable of `quads` copies of one textured rectangle, written through a plain painter in as many
// batches as the painter's buffer needs. Its bounds are those of the rectangle as last drawn.
class QuadDrawable : public com::gEngine::display::IDraw
{
public:
    QuadDrawable(std::shared_ptr<Painter> painter_, int32_t texture_, float x_, float y_, float width_, float height_,
                 int32_t quads_ = 1)
        : painter(std::move(painter_)), texture(texture_), width(width_), height(height_), quads(quads_)
    {
        x = x_;
        y = y_;
    }

    std::shared_ptr<Painter> painter;
    int32_t texture;
    float width;
    float height;
    int32_t quads;
    com::helpers::MinMax drawArea;

    double set_rotation(double value) override { return rotation = value; }
    void update(double) override {}
    void removeFromParent() override {}
    void getDrawArea(com::helpers::MinMax& area) override { area.merge(drawArea); }
    kha::math::FastMatrix3 getTransformation() override { return kha::math::FastMatrix3::translation(x, y); }
    kha::math::FastMatrix3 getFinalTransformation() override { return getTransformation(); }

    void render(PaintMode& paintMode, const FastMatrix4& transform) override
    {
        if (!visible)
        {
            return;
        }
        PaintInfo info;
        info.texture = texture;
        info.textureFilter = kha::graphics4::TextureFilter::PointFilter;
        info.mipMapFilter = kha::graphics4::MipMapFilter::NoMipFilter;
        const float corners[4][4] = {
            {x, y, 0, 0}, {x + width, y, 1, 0}, {x, y + height, 0, 1}, {x + width, y + height, 1, 1}};
        drawArea.reset();
        int32_t left = quads * 4;
        while (left > 0)
        {
            const int32_t now = paintMode.prepareDraw(info, left, painter);
            for (int32_t q = 0; q < now / 4; ++q)
            {
                for (const auto& c : corners)
                {
                    const FastVector4 p = transform.multvec(FastVector4(c[0], c[1]));
                    drawArea.mergeVec4(p);
                    painter->write(p.x);
                    painter->write(p.y);
                    painter->write(c[2]);
                    painter->write(c[3]);
                }
            }
            left -= now;
        }
    }
};

// A renderer over a size-only window of the given size, on the headless GL context, with one sample.
class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override { start(1280, 720); }

    void TearDown() override
    {
        if (GEngine::i)
        {
            GEngine::i->unload();
        }
        GEngine::reset();
        kha::Window::reset();
    }

    void start(int32_t windowWidth, int32_t windowHeight)
    {
        TearDown();
        // Wide enough for the renderer's debug line, a 300-pixel box.
        kit::headlessGpuWithShaders(320, 64);
        kha::Window::create(nullptr, windowWidth, windowHeight);
        GEngine::create(1280, 720, 1);
        GEngine::i->createDefaultPainters();
        framebuffer = std::make_shared<kha::Framebuffer>(0);
        painter = Painter::create();
    }

    // A 1 by 1 texture of the colour, added to the texture table.
    int32_t solidTexture(const kit::Rgba& c)
    {
        return GEngine::i->addTexture(kha::Image::fromBytes(kit::bytesOf({c}), 1, 1));
    }

    std::shared_ptr<QuadDrawable> quad(int32_t texture, float x, float y, float width, float height, int32_t quads = 1)
    {
        return std::make_shared<QuadDrawable>(painter, texture, x, y, width, height, quads);
    }

    // The stage drawn into the off-screen buffer, without the final copy; returns the draws it made.
    int32_t renderStage()
    {
        GEngine::drawCount = 0;
        GEngine::i->mStage->render();
        return GEngine::drawCount;
    }

    kit::Rgba bufferPixel(int32_t x, int32_t y)
    {
        auto& buffer = *GEngine::i->mTempBuffer;
        return kit::pixelAt(buffer.readPixels(), buffer.get_width(), x, y);
    }

    void clearBuffer()
    {
        auto& g = GEngine::i->mTempBuffer->get_g4();
        g.begin();
        g.clear(kha::Color(kha::Color::Black));
        g.end();
    }

    // The platform's time, which the renderer's frame clock reads: seconds set by hand.
    std::shared_ptr<kit::HandClock> clock = std::make_shared<kit::HandClock>();
    kit::HandTime handTime{clock};
    double& now = clock->seconds;
    std::shared_ptr<kha::Framebuffer> framebuffer;
    std::shared_ptr<Painter> painter;
};

} // namespace renderer
