#pragma once

#include "kha/internal/GlState.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace kha
{

// The OpenGL 3.3 core context and the state shared by every draw: the texture that stands in for an
// unbound texture (1 by 1, transparent black), one sampler object per texture unit (sampler state belongs
// to the unit), the GL state as last set (glState), the sample limit for render targets and pixel read-back
// of the window and of render targets.
//
// Start-up with a window: setWindowAttributes, SDL_CreateWindow with SDL_WINDOW_OPENGL, createForWindow.
// Tests use createHeadless (a hidden window; SDL_VIDEODRIVER=offscreen gives EGL without a display).
class GpuDevice
{
public:
    static std::shared_ptr<GpuDevice> i;

    // Sets the GL 3.3 core attributes; call before the SDL window is created. SDL video must be initialised.
    static void setWindowAttributes();
    // Creates and makes current a context for the window and stores the device in i. The window stays the
    // caller's. Raises an error naming SDL's reason when no GL 3.3 core context can be made.
    static std::shared_ptr<GpuDevice> createForWindow(SDL_Window* window);
    // Initialises SDL video, opens a hidden window of the given size and creates its context (stored in i).
    static std::shared_ptr<GpuDevice> createHeadless(int32_t width = 64, int32_t height = 64);
    // Destroys the device in i (tests start fresh). GL objects still alive afterwards are not freed twice.
    static void reset();
    // The device in i; without one, raises "No graphics device: " followed by needs (what needs a context).
    static GpuDevice& current(const char* needs);

    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    SDL_Window* window() const { return mWindow; }
    // Size in pixels of the window's drawable (its default framebuffer).
    int32_t drawableWidth() const;
    int32_t drawableHeight() const;
    // Shows the frame drawn into the window's back buffer.
    void present();
    // Frames shown since the device was created.
    uint64_t presentedFrames() const { return mPresentedFrames; }
    // RGBA8 pixels of a rectangle of the window's back buffer, rows from the window's top, 4 bytes a pixel.
    // Read before present: the back buffer is undefined afterwards.
    std::vector<uint8_t> readWindowPixels(int32_t x, int32_t y, int32_t width, int32_t height);
    // Reads RGBA8 pixels of a rectangle of a framebuffer's colour buffer (GL_BACK of the window's framebuffer
    // 0, GL_COLOR_ATTACHMENT0 of others), rows as GL counts them, from the bottom, into pixels (4 bytes a
    // pixel). Returns once everything drawn before is in them.
    void readFramebufferPixels(uint32_t framebuffer, int32_t x, int32_t y, int32_t width, int32_t height,
                               uint8_t* pixels);

    // A counter that identifies this context, so GL objects know whether their context still exists.
    uint64_t contextId() const { return mContextId; }
    static bool isCurrentContext(uint64_t id);

    int32_t maxTextureUnits() const { return mMaxTextureUnits; }
    // The largest sample count render targets get: the driver's maximum, or 1 while single samples are forced.
    int32_t maxSamples() const;
    // Pixel tests force one sample so that every probed pixel is exact.
    void set_forceSingleSample(bool value) { mForceSingleSample = value; }
    bool get_forceSingleSample() const { return mForceSingleSample; }

    // The sampler object bound to a texture unit (0 to maxTextureUnits - 1).
    uint32_t sampler(int32_t unit) const;
    // Binds a texture name to a unit; 0 binds the blank texture.
    void bindTexture(int32_t unit, uint32_t texture);

    // Every state change of this context goes through it. Code that calls GL itself on this context and leaves
    // its state changed calls glState().forget() before the layer draws again.
    internal::GlState& glState() { return mGlState; }

private:
    GpuDevice(SDL_Window* window, void* context, bool ownsWindow);
    static std::shared_ptr<GpuDevice> install(std::shared_ptr<GpuDevice> device);
    void initState();

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mOwnsWindow = false;
    uint64_t mContextId = 0;
    int32_t mMaxTextureUnits = 0;
    int32_t mMaxSamples = 1;
    bool mForceSingleSample = false;
    uint64_t mPresentedFrames = 0;
    uint32_t mBlankTexture = 0;
    std::vector<uint32_t> mSamplers;
    internal::GlState mGlState;
};

} // namespace kha
