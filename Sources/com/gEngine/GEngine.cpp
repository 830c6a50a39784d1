/*
 * Runs the renderer: each frame clears the off-screen buffer, draws the stage into it in
 * virtual-screen pixels, copies it to the window through mPainter in window pixels, and adds a
 * debug line. Textures live in one table by id. Slot 0 is the buffer and slot 1 a black 1 by 1
 * target. Higher ids are images and pooled targets, which unload removes. createBuffer recomputes
 * sizes, texture fractions and matrices whenever the window size changes. setCanvas,
 * changeToBuffer and renderFinal decide what currentCanvas and getMatrix give the painters.
 */
#include "com/gEngine/GEngine.h"

#include "com/framework/utils/Input.h"
#include "com/gEngine/PainterGarbage.h"
#include "com/gEngine/display/Stage.h"
#include "com/gEngine/helper/RectangleDisplay.h"
#include "com/gEngine/painters/Painter.h"
#include "kha/Assets.h"
#include "kha/Framebuffer.h"
#include "kha/Image.h"
#include "kha/Kravur.h"
#include "kha/Shaders.h"
#include "kha/System.h"
#include "kha/Window.h"
#include "kha/graphics2/Graphics.h"
#include "kha/graphics4/Graphics.h"
#include "kha/graphics4/PipelineState.h"
#include "lang/Text.h"
#include "lang/Trace.h"

#include <utility>

namespace com::gEngine
{

using kha::math::FastMatrix4;

std::shared_ptr<GEngine> GEngine::i;
int32_t GEngine::drawCount = 0;
int32_t GEngine::lastDrawCount = 0;
std::string GEngine::extraInfo;
int32_t GEngine::virtualWidth = 0;
int32_t GEngine::virtualHeight = 0;

namespace
{

// Ids below this, the buffer and the black target, survive unload.
constexpr int32_t kFixedTextures = 2;

// A missing window gives (0, 0), which createBuffer and resize both refuse.
std::pair<int32_t, int32_t> windowSize(int32_t index)
{
    auto window = kha::Window::get(index);
    return window ? std::pair{window->get_width(), window->get_height()} : std::pair{0, 0};
}

// S(2 / w, -2 / h) T(-w / 2, -h / 2): pixel (0, 0) to clip (-1, 1); mirrored, to (-1, -1).
FastMatrix4 projection(double w, double h, bool mirrored)
{
    // For w = 800, sx is 0.0025, so x = 0 maps to -1 and x = 800 to 1. For h = 600, the plain
    // matrix sends y = 0 to 1 and y = 600 to -1, and the mirrored one sends y = 0 to -1.
    const auto sx = static_cast<float>(2 / w);
    const auto sy = static_cast<float>(2 / h);
    return mirrored ? FastMatrix4(sx, 0, 0, -1, 0, sy, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1)
                    : FastMatrix4(sx, 0, 0, -1, 0, -sy, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1);
}

} // namespace

// create comes first so that setFont, which writes into i, finds an instance when the font
// arrives.
void GEngine::init(int32_t virtualWidth_, int32_t virtualHeight_, int32_t antiAliasing_)
{
    create(virtualWidth_, virtualHeight_, antiAliasing_);
    kha::Assets::loadFont("mainfont", [](std::shared_ptr<kha::Kravur> loaded) { setFont(std::move(loaded)); });
}

void GEngine::create(int32_t virtualWidth_, int32_t virtualHeight_, int32_t antiAliasing_)
{
    // The virtual size must be stored before the instance is made, because the constructor's
    // createBuffer derives the matrices and scales from it.
    virtualWidth = virtualWidth_;
    virtualHeight = virtualHeight_;
    i = std::make_shared<GEngine>(antiAliasing_);
}

void GEngine::reset()
{
    i.reset();
    drawCount = 0;
    lastDrawCount = 0;
    extraInfo.clear();
}

// An instance must exist; the font goes to whichever instance is current when the load completes.
void GEngine::setFont(std::shared_ptr<kha::Kravur> value)
{
    i->font = std::move(value);
    i->fontLoaded = true;
}

GEngine::GEngine(int32_t antiAliasing_) : antiAliasing(antiAliasing_), clearColor(kha::Color::fromFloats(0, 0, 0, 1))
{
    if (auto window = kha::Window::get(0))
    {
        // The handler may outlive this instance when tests start fresh; it acts on the current one.
        window->notifyOnResize(
            [](int32_t w, int32_t h)
            {
                if (i)
                {
                    i->resize(w, h);
                }
            });
    }
    PainterGarbage::init();
    mStage = std::make_shared<display::Stage>();
    const auto [w, h] = windowSize(0);
    lang::trace(lang::cat(w, "x", h));
    // On success createBuffer pushes the buffer into the empty table as id 0, so the black target
    // below becomes id 1 either way.
    if (!createBuffer(w, h))
    {
        // Without a window size the buffer comes later; its slot stays reserved so that ids 0 and 1 keep
        // their meaning.
        mTextures.push(nullptr);
    }
    // Cleared once to opaque black; getNewRectangle's sprites draw with texture 1.
    auto black = kha::Image::createRenderTarget(1, 1);
    black->get_g2().begin(true, kha::Color(kha::Color::Black));
    black->get_g2().end();
    mTextures.push(black);
    helper::RectangleDisplay::init(1);

    // Each vertex is 3 + 2 + 4 floats. BlendOne and BlendZero make a draw replace the destination
    // instead of mixing with it.
    kha::graphics4::VertexStructure structure;
    structure.add("vertexPosition", kha::graphics4::VertexData::Float3);
    structure.add("texPosition", kha::graphics4::VertexData::Float2);
    structure.add("vertexColor", kha::graphics4::VertexData::Float4);
    shaderPipeline = std::make_shared<kha::graphics4::PipelineState>();
    shaderPipeline->inputLayout = {structure};
    shaderPipeline->vertexShader = kha::Shaders::vertex("painter_image_vert");
    shaderPipeline->fragmentShader = kha::Shaders::fragment("painter_image_frag");
    shaderPipeline->blendSource = kha::graphics4::BlendingFactor::BlendOne;
    shaderPipeline->blendDestination = kha::graphics4::BlendingFactor::BlendZero;
    shaderPipeline->alphaBlendSource = kha::graphics4::BlendingFactor::BlendOne;
    shaderPipeline->alphaBlendDestination = kha::graphics4::BlendingFactor::BlendZero;
    shaderPipeline->compile();
}

GEngine::~GEngine() = default;

std::shared_ptr<kha::Image> GEngine::newRenderTarget() const
{
    return kha::Image::createRenderTarget(width, height, kha::graphics4::TextureFormat::RGBA32,
                                          kha::graphics4::DepthStencilFormat::NoDepthAndStencil, antiAliasing);
}

bool GEngine::createBuffer(int32_t width_, int32_t height_)
{
    // Returning false leaves the buffer, matrices and pooled targets untouched, so resize does not
    // recreate them for an unchanged size.
    if ((width_ == width && height_ == height) || width_ <= 0 || height_ <= 0)
    {
        return false;
    }
    width = width_;
    height = height_;
    if (mTempBuffer)
    {
        mTempBuffer->unload();
    }
    mTempBuffer = newRenderTarget();
    // The table is empty only during construction. Later the slot is overwritten in place,
    // including the null reserved when the window had no size, so id 0 keeps meaning the buffer.
    if (mTextures.empty())
    {
        mTextures.push(mTempBuffer);
        mTempBufferID = 0;
    }
    else
    {
        mTextures.set(mTempBufferID, mTempBuffer);
    }
    // The first buffer becomes the canvas when nothing has been selected yet.
    if (mCurrentRenderTargetId < 0)
    {
        mCurrentRenderTargetId = mTempBufferID;
    }
    realWidth = mTempBuffer->get_realWidth();
    realHeight = mTempBuffer->get_realHeight();
    // realU and realV are the fractions of the texture the picture covers. For example, a width of
    // 800 on a texture 1024 wide gives 0.78125, and finalCopy reads only up to that fraction.
    realU = static_cast<double>(width) / realWidth;
    realV = static_cast<double>(height) / realHeight;
    // The virtual-screen matrices depend on the virtual size only: the virtual screen covers the canvas.
    modelViewMatrix = projection(virtualWidth, virtualHeight, false);
    modelViewMatrixMirrorY = projection(virtualWidth, virtualHeight, true);
    finalViewMatrix = projection(width, height, false);
    finalViewMatrixMirrorY = projection(width, height, true);
    // For example, a buffer 1600 wide over a virtual width of 800 gives 2. renderBuffer divides
    // texture sizes by these to get virtual pixels.
    scaleWidth = static_cast<double>(width) / virtualWidth;
    scaleHeigth = static_cast<double>(height) / virtualHeight;
    return true;
}

void GEngine::createDefaultPainters()
{
    // This painter is the one finalCopy uses. Until it is made, draw skips the copy to the window.
    mPainter = painters::Painter::create(false, display::Blend::blendNone());
    mPainter->filter = kha::graphics4::TextureFilter::PointFilter;
}

void GEngine::resize(int32_t width_, int32_t height_)
{
    if (width_ <= 0 || height_ <= 0)
    {
        return;
    }
    if (auto input = framework::utils::Input::i)
    {
        // Maps window pixels to virtual ones, e.g. a virtual width of 800 in a 1600 window gives
        // 0.5. This is set even when the buffer does not change.
        input->screenScale.setTo(static_cast<float>(static_cast<double>(virtualWidth) / width_),
                                 static_cast<float>(static_cast<double>(virtualHeight) / height_));
    }
    if (createBuffer(width_, height_))
    {
        // Pooled targets are recreated only when the buffer actually changed size.
        adjustRenderTargets();
        lang::trace(lang::cat("resize ", width_, " , ", height_));
    }
}

void GEngine::draw(const std::shared_ptr<kha::Framebuffer>& framebuffer, bool clear)
{
    // The size is checked every frame as well as in the resize handler, so a missed notification
    // still resizes before drawing.
    const auto [w, h] = windowSize(framebuffer->get_window());
    if (w != width || h != height)
    {
        resize(w, h);
    }
    const double now = kha::System::time();
    deltaTime = now - previousTime;
    elapsedTime += deltaTime;
    // Frames are counted until a second has passed; fps then takes that count. The frame that
    // triggers the reset counts toward the next second.
    if (elapsedTime >= 1.0)
    {
        fps = totalFrames;
        elapsedTime = 0;
        totalFrames = 0;
    }
    previousTime = now;
    ++totalFrames;
    mFrameBuffer = framebuffer;
    // With no buffer yet (no window size), only the clock advances.
    if (!mTempBuffer)
    {
        return;
    }
    // The clear goes to whichever target the stage is about to draw on.
    kha::graphics4::Graphics& g = directRender ? framebuffer->get_g4() : mTempBuffer->get_g4();
    g.begin();
    if (clear)
    {
        g.clear(clearColor);
    }
    g.end();
    mStage->render();
    // In direct render the stage is already in the window, so there is nothing to copy.
    if (!directRender && mPainter)
    {
        finalCopy(framebuffer);
    }
    drawDebugLine(framebuffer);
    // drawCount resets only after the debug line has shown it.
    lastDrawCount = drawCount;
    drawCount = 0;
}

void GEngine::finalCopy(const std::shared_ptr<kha::Framebuffer>& framebuffer)
{
    // renderFinal makes currentCanvas return the framebuffer and getMatrix return the window-pixel
    // matrices while the copy renders.
    mPainter->textureID = mTempBufferID;
    renderFinal = true;
    const bool inverted = framebuffer->get_g4().renderTargetsInvertedY();
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const auto u = static_cast<float>(realU);
    const auto top = inverted ? static_cast<float>(realV) : 0.0f;
    const auto bottom = inverted ? 0.0f : static_cast<float>(realV);
    // Four corners of x, y, u, v in window pixels, in the order (0,0), (w,0), (0,h), (w,h), so
    // corners 1 and 2 form a diagonal. v is swapped top for bottom when render targets are
    // inverted.
    const float quad[16] = {0, 0, 0, top, w, 0, u, top, 0, h, 0, bottom, w, h, u, bottom};
    for (float value : quad)
    {
        mPainter->write(value);
    }
    mPainter->render(true, nullptr);
    renderFinal = false;
    // Takes back the copy's batch so drawCount counts only the stage's draw calls.
    --drawCount;
}

void GEngine::drawDebugLine(const std::shared_ptr<kha::Framebuffer>& framebuffer)
{
    kha::graphics2::Graphics& g2 = framebuffer->get_g2();
    // The identity is set before the font check, so it holds even on frames without text.
    g2.set_transformation(kha::math::FastMatrix3::identity());
    if (!fontLoaded)
    {
        return;
    }
    g2.begin(false);
    g2.set_font(font);
    g2.set_fontSize(16);
    g2.set_color(kha::Color::Black);
    g2.fillRect(0, 0, 300, 20);
    g2.set_color(kha::Color::White);
    g2.drawString(lang::cat("drawCount: ", drawCount, "         fps: ", fps, "\n", extraInfo), 10, 2);
    g2.end();
}

void GEngine::update(double dt)
{
    mStage->update(dt);
}

void GEngine::unload()
{
    // The new stage comes first. A frame already drawing holds the old one.
    mStage = std::make_shared<display::Stage>();
    // Called while a frame draws into a pooled target, which goes now: the rest of the frame draws into the buffer.
    if (mCurrentRenderTargetId >= kFixedTextures)
    {
        changeToBuffer();
    }
    // Entries are removed from the end down to id 2; null slots are skipped.
    while (mTextures.length() > kFixedTextures)
    {
        std::shared_ptr<kha::Image> image = mTextures.items().back();
        mTextures.items().pop_back();
        if (image)
        {
            image->unload();
        }
    }
    PainterGarbage::get_i()->clear();
    renderTargetPool.clear();
}

void GEngine::addChild(const std::shared_ptr<display::IDraw>& child)
{
    mStage->addChild(child);
}

int32_t GEngine::addTexture(const std::shared_ptr<kha::Image>& image)
{
    mTextures.push(image);
    // The new id is the index of the image just pushed, e.g. 2 in a table that held the buffer and
    // the black target.
    return mTextures.length() - 1;
}

std::shared_ptr<kha::Image> GEngine::getTexture(int32_t id) const
{
    return mTextures.get(id);
}

std::shared_ptr<helper::RectangleDisplay> GEngine::getNewRectangle(double width_, double height_) const
{
    auto rectangle = std::make_shared<helper::RectangleDisplay>();
    rectangle->scaleX = static_cast<float>(width_);
    rectangle->scaleY = static_cast<float>(height_);
    return rectangle;
}

// Only the images move; both ids stay valid.
void GEngine::swapBuffer(int32_t a, int32_t b)
{
    if (a < 0 || b < 0 || a >= mTextures.length() || b >= mTextures.length())
    {
        return;
    }
    std::swap(mTextures.items()[static_cast<std::size_t>(a)], mTextures.items()[static_cast<std::size_t>(b)]);
}

void GEngine::setCanvas(int32_t id)
{
    mCurrentRenderTargetId = id;
    // Selecting the buffer id turns the custom canvas off, so currentCanvas falls back to the
    // framebuffer or buffer. Any other id is looked up in the table and may be null.
    if (id == mTempBufferID)
    {
        renderCustomBuffer = false;
        return;
    }
    renderCustomBuffer = true;
    customBuffer = mTextures.get(id);
}

void GEngine::changeToBuffer()
{
    mCurrentRenderTargetId = mTempBufferID;
    renderCustomBuffer = false;
}

kha::Canvas* GEngine::currentCanvas() const
{
    // The order is a selected custom target first, then the framebuffer during the final copy or
    // direct render, then the buffer.
    if (renderCustomBuffer)
    {
        return customBuffer.get();
    }
    if (renderFinal || directRender)
    {
        return mFrameBuffer.get();
    }
    return mTempBuffer.get();
}

bool GEngine::invertedY() const
{
    // Before the first frame there is no framebuffer to ask; every canvas of this platform answers alike.
    kha::Canvas* canvas = mFrameBuffer ? static_cast<kha::Canvas*>(mFrameBuffer.get()) : mTempBuffer.get();
    return canvas && canvas->get_g4().renderTargetsInvertedY();
}

FastMatrix4 GEngine::getMatrix() const
{
    // Mirroring applies only when drawing into a target on a platform with inverted render
    // targets; direct render draws the framebuffer unmirrored.
    if (renderFinal)
    {
        return !directRender && invertedY() ? finalViewMatrixMirrorY : finalViewMatrix;
    }
    return !directRender && invertedY() ? modelViewMatrixMirrorY : modelViewMatrix;
}

void GEngine::renderBuffer(int32_t source, const std::shared_ptr<painters::IPainter>& painter, double x, double y,
                           double width_, double height_, double sourceScale, bool clear, double resolution)
{
    painter->set_textureID(source);
    const std::shared_ptr<kha::Image> texture = getTexture(source);
    // The texture's size in virtual pixels: e.g. real width 1600, scaleWidth 2 and sourceScale 1
    // give 800, so a corner at x = 400 gets u = 0.5.
    const double sourceWidth = texture ? texture->get_realWidth() * sourceScale / scaleWidth : 0;
    const double sourceHeight = texture ? texture->get_realHeight() * sourceScale / scaleHeigth : 0;
    // The same corner order as finalCopy, so triangles 0-1-2 and 1-2-3 cover the quad.
    const double corners[4][2] = {{x, y}, {x + width_, y}, {x, y + height_}, {x + width_, y + height_}};
    for (const auto& corner : corners)
    {
        writeVertex(*painter, corner[0], corner[1], sourceWidth, sourceHeight, resolution);
    }
    painter->render(clear, nullptr);
}

void GEngine::writeVertex(painters::IPainter& painter, double x, double y, double sourceWidth, double sourceHeight,
                          double resolution)
{
    painter.write(static_cast<float>(x * resolution));
    painter.write(static_cast<float>(y * resolution));
    painter.write(static_cast<float>(x / sourceWidth));
    painter.write(static_cast<float>(y / sourceHeight));
}

int32_t GEngine::getRenderTarget()
{
    // A free pooled id is reused; only when none is free is a new target appended.
    const int32_t free = renderTargetPool.getFreeImageId();
    if (free != -1)
    {
        return free;
    }
    const int32_t id = addTexture(newRenderTarget());
    // The new target's id is its table index, which the pool records for later reuse.
    renderTargetPool.addRenderTarget(id);
    return id;
}

void GEngine::releaseRenderTarget(int32_t id)
{
    renderTargetPool.release(id);
}

// Each target is rebuilt in its own slot, so ids held by filters and pool entries stay valid after
// a resize.
void GEngine::adjustRenderTargets()
{
    for (const helpers::ImageProx& target : renderTargetPool.targets)
    {
        if (auto old = mTextures.get(target.textureId))
        {
            old->unload();
        }
        mTextures.set(target.textureId, newRenderTarget());
    }
}

} // namespace com::gEngine
