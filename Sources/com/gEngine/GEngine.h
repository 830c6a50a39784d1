#pragma once

#include "com/gEngine/display/ClickTargets.h"
#include "com/helpers/RenderTargetPool.h"
#include "kha/Color.h"
#include "kha/math/FastMatrix4.h"
#include "lang/Array.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kha
{
class Canvas;
class Framebuffer;
class Image;
class Kravur;
namespace graphics4
{
class PipelineState;
}
} // namespace kha

namespace com::gEngine
{

namespace display
{
class IDraw;
class Stage;
} // namespace display
namespace helper
{
class RectangleDisplay;
}
namespace painters
{
class IPainter;
class Painter;
} // namespace painters

// The renderer: the texture table, the current stage, the window-sized off-screen buffer the stage is
// drawn into (the virtual screen stretched over it on each axis), the projection matrices, the copy of the
// buffer to the window, the render-target pool and the frame clock.
//
// Texture ids index mTextures: 0 is the off-screen buffer, 1 a 1 by 1 opaque black target, 2 and up the
// images and pooled targets of the current state, all released by unload. Reading past the end gives null.
// Painters take their projection from getMatrix while they render: the stage, filters and render targets
// are drawn in virtual-screen pixels, only the final copy in window pixels.
class GEngine
{
public:
    static std::shared_ptr<GEngine> i;
    // Draw calls since the last debug line; every batch a painter draws adds one.
    static int32_t drawCount;
    // The drawCount of the latest completed frame, as its debug line shows it.
    static int32_t lastDrawCount;
    // Second line of the debug text.
    static std::string extraInfo;
    static int32_t virtualWidth;
    static int32_t virtualHeight;

    // Stores the virtual size, makes the instance for window 0 and loads the font "mainfont".
    static void init(int32_t virtualWidth_, int32_t virtualHeight_, int32_t antiAliasing_);
    // As init without loading a font (tests).
    static void create(int32_t virtualWidth_, int32_t virtualHeight_, int32_t antiAliasing_);
    // Drops the instance (tests start fresh).
    static void reset();
    static const std::shared_ptr<GEngine>& get_i() { return i; }
    static void setFont(std::shared_ptr<kha::Kravur> value);

    explicit GEngine(int32_t antiAliasing_);
    ~GEngine();
    GEngine(const GEngine&) = delete;
    GEngine& operator=(const GEngine&) = delete;

    // Size of the off-screen buffer (the window at the last successful createBuffer).
    int32_t width = 0;
    int32_t height = 0;
    int32_t realWidth = 0;
    int32_t realHeight = 0;
    // Draw the stage straight into the window, without the off-screen copy.
    bool directRender = false;
    double realU = 0;
    double realV = 0;
    lang::Array<std::shared_ptr<kha::Image>> mTextures;
    std::shared_ptr<display::Stage> mStage;
    kha::math::FastMatrix4 modelViewMatrix;
    kha::math::FastMatrix4 modelViewMatrixMirrorY;
    kha::math::FastMatrix4 finalViewMatrix;
    kha::math::FastMatrix4 finalViewMatrixMirrorY;
    // Copies the buffer to the window; lives for the whole run.
    std::shared_ptr<painters::Painter> mPainter;
    helpers::RenderTargetPool renderTargetPool;
    int32_t mCurrentRenderTargetId = -1;
    double deltaTime = 0;
    int32_t totalFrames = 0;
    double elapsedTime = 0;
    double previousTime = 0;
    int32_t fps = 0;
    std::shared_ptr<kha::Kravur> font;
    bool fontLoaded = false;
    std::shared_ptr<kha::Framebuffer> mFrameBuffer;
    std::shared_ptr<kha::Image> mTempBuffer;
    int32_t mTempBufferID = 0;
    bool renderFinal = false;
    bool renderCustomBuffer = false;
    std::shared_ptr<kha::Image> customBuffer;
    std::shared_ptr<kha::graphics4::PipelineState> shaderPipeline;
    int32_t antiAliasing;
    // Buffer size over virtual size.
    double scaleWidth = 1;
    double scaleHeigth = 1;
    kha::Color clearColor;
    // What the last frame drew that a mouse release can click.
    display::ClickTargets clickTargets;

    // (Re)creates the buffer and the matrices; false (nothing changed) for the current size or a size of 0.
    bool createBuffer(int32_t width_, int32_t height_);
    void createDefaultPainters();
    // The window-size handler; a width or height of 0 (a minimised window) is ignored.
    void resize(int32_t width_, int32_t height_);
    // One displayed frame into the framebuffer. The frame draws the stage it began with, which it holds, whatever
    // the code it calls replaces or unloads.
    void draw(const std::shared_ptr<kha::Framebuffer>& framebuffer, bool clear = true);
    void update(double dt);
    // At a state change: a new stage; every texture from id 2 up unloaded and removed, last first; the
    // auto-destroyed painters and the pooled targets released. Called from a frame's draw that is on a pooled
    // target, it returns the drawing to the buffer; filter draws that lost their targets end without their passes.
    void unload();
    const std::shared_ptr<display::Stage>& getStage() const { return mStage; }
    void addChild(const std::shared_ptr<display::IDraw>& child);
    int32_t addTexture(const std::shared_ptr<kha::Image>& image);
    std::shared_ptr<kha::Image> getTexture(int32_t id) const;
    // A rectangle sprite of texture 1 covering width by height pixels.
    std::shared_ptr<helper::RectangleDisplay> getNewRectangle(double width_, double height_) const;
    // Exchanges two entries; nothing when either id is outside the table.
    void swapBuffer(int32_t a, int32_t b);

    void setCanvas(int32_t id);
    void changeToBuffer();
    int32_t currentCanvasId() const { return mCurrentRenderTargetId; }
    // The canvas painters draw into now; null when a selected id holds no image.
    kha::Canvas* currentCanvas() const;
    kha::math::FastMatrix4 getMatrix() const;

    // Draws texture source as one quad at (x, y, width, height) through the painter (positions scaled by
    // resolution, texture coordinates from the unscaled positions over the source's size).
    void renderBuffer(int32_t source, const std::shared_ptr<painters::IPainter>& painter, double x, double y,
                      double width_, double height_, double sourceScale, bool clear, double resolution = 1);
    void writeVertex(painters::IPainter& painter, double x, double y, double sourceWidth, double sourceHeight,
                     double resolution);

    // A free pooled render target of the buffer's size, created when none is free.
    int32_t getRenderTarget();
    void releaseRenderTarget(int32_t id);
    // Recreates every pooled target at the current buffer size, in its slot.
    void adjustRenderTargets();

private:
    std::shared_ptr<kha::Image> newRenderTarget() const;
    void finalCopy(const std::shared_ptr<kha::Framebuffer>& framebuffer);
    void drawDebugLine(const std::shared_ptr<kha::Framebuffer>& framebuffer);
    bool invertedY() const;
};

} // namespace com::gEngine
