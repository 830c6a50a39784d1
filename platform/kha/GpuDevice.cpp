#include "kha/GpuDevice.h"

#include "lang/Error.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cassert>
#include <string>

namespace kha
{

std::shared_ptr<GpuDevice> GpuDevice::i;

namespace
{

uint64_t sNextContextId = 1;
uint64_t sLiveContextId = 0;

std::string sdlError()
{
    return SDL_GetError();
}

} // namespace

void GpuDevice::setWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The engine draws into its own render targets; the window needs neither depth nor multisampling.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

std::shared_ptr<GpuDevice> GpuDevice::createForWindow(SDL_Window* window)
{
    assert(window != nullptr);
    // The previous device goes first: its destructor ends the context it made.
    i.reset();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        throw lang::Error("Could not create an OpenGL 3.3 core context: " + sdlError());
    }
    return install(std::shared_ptr<GpuDevice>(new GpuDevice(window, context, false)));
}

std::shared_ptr<GpuDevice> GpuDevice::createHeadless(int32_t width, int32_t height)
{
    i.reset();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        throw lang::Error("Could not initialise SDL video: " + sdlError());
    }
    setWindowAttributes();
    SDL_Window* window = SDL_CreateWindow("kha", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
    {
        const std::string reason = sdlError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw lang::Error("Could not open a window for OpenGL: " + reason);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        const std::string reason = sdlError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw lang::Error("Could not create an OpenGL 3.3 core context: " + reason);
    }
    return install(std::shared_ptr<GpuDevice>(new GpuDevice(window, context, true)));
}

void GpuDevice::reset()
{
    i.reset();
}

GpuDevice::GpuDevice(SDL_Window* window, void* context, bool ownsWindow)
    : mWindow(window), mContext(context), mOwnsWindow(ownsWindow), mContextId(sNextContextId++)
{
    SDL_GL_MakeCurrent(mWindow, mContext);
    sLiveContextId = mContextId;
    // install refuses an older context; the state below needs 3.3.
    if (epoxy_gl_version() >= 33)
    {
        initState();
    }
}

GpuDevice& GpuDevice::current(const char* needs)
{
    if (!i)
    {
        throw lang::Error(std::string("No graphics device: ") + needs);
    }
    return *i;
}

std::shared_ptr<GpuDevice> GpuDevice::install(std::shared_ptr<GpuDevice> device)
{
    const int version = epoxy_gl_version();
    if (version < 33)
    {
        throw lang::Error("OpenGL 3.3 is required, the driver offers " + std::to_string(version / 10) + "." +
                          std::to_string(version % 10));
    }
    i = device;
    return device;
}

GpuDevice::~GpuDevice()
{
    SDL_GL_MakeCurrent(mWindow, mContext);
    if (mBlankTexture != 0)
    {
        glDeleteTextures(1, &mBlankTexture);
        glDeleteSamplers(static_cast<GLsizei>(mSamplers.size()), mSamplers.data());
    }
    sLiveContextId = 0;
    SDL_GL_MakeCurrent(mWindow, nullptr);
    SDL_GL_DeleteContext(mContext);
    if (mOwnsWindow)
    {
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GpuDevice::initState()
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    // More units than any shader here uses; the cap keeps the sampler table small.
    mMaxTextureUnits = std::clamp<GLint>(units, 1, internal::GlState::kMaxTextureUnits);
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    mMaxSamples = std::max<GLint>(samples, 1);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    mGlState.setEnabled(internal::Capability::CullFace, false);
    mGlState.setEnabled(internal::Capability::DepthTest, false);
    mGlState.setEnabled(internal::Capability::ScissorTest, false);

    const uint8_t zero[4] = {0, 0, 0, 0};
    glGenTextures(1, &mBlankTexture);
    mGlState.bindTextureForEditing(mBlankTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero);

    mSamplers.resize(static_cast<size_t>(mMaxTextureUnits));
    glGenSamplers(mMaxTextureUnits, mSamplers.data());
    for (int32_t unit = 0; unit < mMaxTextureUnits; ++unit)
    {
        const GLuint sampler = mSamplers[static_cast<size_t>(unit)];
        mGlState.setSamplerParameters(unit, sampler, {GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR});
        glBindSampler(static_cast<GLuint>(unit), sampler);
        mGlState.bindTexture(unit, mBlankTexture);
    }
}

bool GpuDevice::isCurrentContext(uint64_t id)
{
    return id != 0 && id == sLiveContextId;
}

int32_t GpuDevice::drawableWidth() const
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    return width;
}

int32_t GpuDevice::drawableHeight() const
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    return height;
}

void GpuDevice::present()
{
    SDL_GL_SwapWindow(mWindow);
    ++mPresentedFrames;
}

std::vector<uint8_t> GpuDevice::readWindowPixels(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t windowHeight = drawableHeight();
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > drawableWidth() || y + height > windowHeight)
    {
        throw lang::Error("pixel rectangle lies outside the window");
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    readFramebufferPixels(0, x, windowHeight - y - height, width, height, pixels.data());
    // GL counts rows from the bottom; callers get them from the top.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int32_t r = 0; r < height / 2; ++r)
    {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(r)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(r + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - r)));
    }
    return pixels;
}

void GpuDevice::readFramebufferPixels(uint32_t framebuffer, int32_t x, int32_t y, int32_t width, int32_t height,
                                      uint8_t* pixels)
{
    // The framebuffer is bound for drawing too while it is read. Mesa's threaded software rasteriser lets a
    // read wait for queued drawing only when it finds the buffer written: in the bound draw framebuffer, or
    // else in the first queued batch that uses it. A batch that drew into a texture, queued before one that
    // only samples it (the final copy of a frame), was missed, and the read could come back without the
    // last things drawn. Bound for drawing, the buffer is always found written, and the read waits.
    const uint32_t drawing = mGlState.drawFramebuffer();
    mGlState.bindFramebuffer(framebuffer);
    glReadBuffer(framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    mGlState.bindFramebuffer(drawing);
}

int32_t GpuDevice::maxSamples() const
{
    return mForceSingleSample ? 1 : mMaxSamples;
}

uint32_t GpuDevice::sampler(int32_t unit) const
{
    assert(unit >= 0 && unit < mMaxTextureUnits);
    return mSamplers[static_cast<size_t>(unit)];
}

void GpuDevice::bindTexture(int32_t unit, uint32_t texture)
{
    assert(unit >= 0 && unit < mMaxTextureUnits);
    mGlState.bindTexture(unit, texture != 0 ? texture : mBlankTexture);
}

} // namespace kha
