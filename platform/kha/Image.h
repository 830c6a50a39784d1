#pragma once

#include "kha/Canvas.h"
#include "kha/GlObject.h"
#include "kha/graphics4/DepthStencilFormat.h"
#include "kha/graphics4/TextureFormat.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kha
{

// Block-compressed texture data as `.k` files carry it.
enum class CompressedFormat
{
    ASTC, // ASTC blocks of 4 by 4 pixels, 16 bytes a block
    DXT5, // BC3 blocks of 4 by 4 pixels, 16 bytes a block
};

// A GPU texture, and for render targets the framebuffer drawn into it.
//
// Texel row 0 holds the top row of a loaded picture; render targets are drawn so that the same holds for
// them (the engine's mirrored matrices put the picture's top in row 0, renderTargetsInvertedY is true).
// Every texture has one mip level. A multisampled render target draws into a multisampled buffer that is
// resolved into the texture before the texture is sampled or read back. Width and height 0 are refused.
class Image : public Canvas, public std::enable_shared_from_this<Image>
{
public:
    // A texture of the given pixels, rows from the top, tightly packed: 4 bytes a pixel for RGBA32, 16 for
    // RGBA128, 8 for RGBA64, 1 for L8, 4 for A32, 2 for A16. Too few bytes is an error.
    static std::shared_ptr<Image> fromBytes(std::span<const uint8_t> bytes, int32_t width, int32_t height,
                                            graphics4::TextureFormat format = graphics4::TextureFormat::RGBA32);
    // A texture of block-compressed data. When the driver lacks the format the image is transparent black
    // of the same size and a trace line says so.
    static std::shared_ptr<Image> fromCompressed(CompressedFormat format, std::span<const uint8_t> bytes, int32_t width,
                                                 int32_t height);
    // A texture filled with transparent black.
    static std::shared_ptr<Image> create(int32_t width, int32_t height,
                                         graphics4::TextureFormat format = graphics4::TextureFormat::RGBA32);
    // A render target, cleared to transparent black, its depth to the far plane (1) and its stencil to 0. The sample
    // count is capped by the device's limit.
    static std::shared_ptr<Image>
    createRenderTarget(int32_t width, int32_t height,
                       graphics4::TextureFormat format = graphics4::TextureFormat::RGBA32,
                       graphics4::DepthStencilFormat depthStencil = graphics4::DepthStencilFormat::NoDepthAndStencil,
                       int32_t antiAliasingSamples = 1);

    ~Image() override;

    int32_t get_width() const override { return mWidth; }
    int32_t get_height() const override { return mHeight; }
    // Size of the texture as allocated (equal to width and height here).
    int32_t get_realWidth() const { return mWidth; }
    int32_t get_realHeight() const { return mHeight; }
    graphics4::TextureFormat get_format() const { return mFormat; }
    bool isRenderTarget() const { return mRenderTarget; }
    // Samples of the drawing buffer of a render target (1 without multisampling).
    int32_t get_samples() const { return mSamples; }

    graphics2::Graphics& get_g2() override;
    graphics4::Graphics& get_g4() override;

    // Frees the GL objects; a second call does nothing. An unloaded image samples as transparent black.
    void unload();
    bool isLoaded() const { return static_cast<bool>(mTexture); }

    // RGBA8 pixels of the whole image, texel row 0 first, 4 bytes a pixel (render targets of 8-bit formats).
    std::vector<uint8_t> readPixels();

    // The texture name to sample, after resolving pending multisampled drawing; 0 when unloaded.
    uint32_t textureForSampling();
    // The framebuffer that draws go into; the texture then needs a resolve. Raises an error for an image that is
    // unloaded or no render target.
    uint32_t framebufferForDrawing();

private:
    Image(int32_t width, int32_t height, graphics4::TextureFormat format);
    static void checkSize(int32_t width, int32_t height);
    void allocate(const void* pixels);
    void makeRenderTarget(graphics4::DepthStencilFormat depthStencil, int32_t samples);
    void resolve();

    int32_t mWidth;
    int32_t mHeight;
    graphics4::TextureFormat mFormat;
    bool mRenderTarget = false;
    int32_t mSamples = 1;
    bool mNeedsResolve = false;
    GlObject mTexture;
    GlObject mFramebuffer;        // draws go here (the multisampled one when mSamples > 1)
    GlObject mResolveFramebuffer; // holds mTexture when multisampled
    GlObject mColorBuffer;        // multisampled colour
    GlObject mDepthBuffer;
    std::unique_ptr<graphics2::Graphics> mGraphics2;
    std::unique_ptr<graphics4::Graphics> mGraphics4;
};

} // namespace kha
