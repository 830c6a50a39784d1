/*
 * Creates GL textures for images from given pixels, from zeros or from compressed blocks, and
 * turns some into render targets with their own framebuffer, a multisampled colour renderbuffer
 * when samples exceed 1, and a depth or stencil renderbuffer. framebufferForDrawing marks a
 * multisampled target dirty, and resolve blits it into the texture before it is sampled or read.
 * Every factory checks the size against the driver first. Texture and framebuffer binds go through
 * the device's GL state cache, and makeRenderTarget rebinds the caller's draw framebuffer when
 * done.
 */
#include "kha/Image.h"

#include "kha/GpuDevice.h"
#include "kha/graphics2/Graphics.h"
#include "kha/graphics4/Graphics.h"
#include "lang/Error.h"
#include "lang/Text.h"
#include "lang/Trace.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <optional>

namespace kha
{

using graphics4::DepthStencilFormat;
using graphics4::TextureFormat;

namespace
{

// The three values glTexImage2D takes for one texture format, plus the bytes of one pixel, used to
// size uploads.
struct GlFormat
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    int32_t bytesPerPixel;
};

GlFormat glFormatOf(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::RGBA32:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
    case TextureFormat::L8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
    case TextureFormat::RGBA128:
        return {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16};
    case TextureFormat::DEPTH16:
        return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2};
    case TextureFormat::RGBA64:
        return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8};
    case TextureFormat::A32:
        return {GL_R32F, GL_RED, GL_FLOAT, 4};
    case TextureFormat::A16:
        return {GL_R16F, GL_RED, GL_HALF_FLOAT, 2};
    }
    // A format not listed above falls back to RGBA32.
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

GpuDevice& device()
{
    return GpuDevice::current("images need a GL context");
}

size_t pixelCount(int32_t width, int32_t height)
{
    // Widened before multiplying, so 50000 by 50000 gives 2.5e9 instead of overflowing 32 bits.
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

size_t compressedSize(int32_t width, int32_t height)
{
    // DXT5 and ASTC 4x4 both store each 4 by 4 block in 16 bytes; partial blocks round up, so 10
    // by 6 pixels take 3 by 2 blocks, 96 bytes.
    const size_t blocksX = (static_cast<size_t>(width) + 3) / 4;
    const size_t blocksY = (static_cast<size_t>(height) + 3) / 4;
    return blocksX * blocksY * 16;
}

// Depth and stencil attachments of a render target; GL_NONE when it has none.
GLenum depthFormatOf(DepthStencilFormat format)
{
    switch (format)
    {
    case DepthStencilFormat::NoDepthAndStencil:
        return GL_NONE;
    case DepthStencilFormat::DepthOnly:
        return GL_DEPTH_COMPONENT24;
    case DepthStencilFormat::Depth16:
        return GL_DEPTH_COMPONENT16;
    case DepthStencilFormat::DepthAutoStencilAuto:
    case DepthStencilFormat::Depth24Stencil8:
        return GL_DEPTH24_STENCIL8;
    case DepthStencilFormat::Depth32Stencil8:
        return GL_DEPTH32F_STENCIL8;
    }
    return GL_NONE;
}

bool hasStencil(GLenum depthFormat)
{
    // Chooses the combined depth-stencil attachment in makeRenderTarget and whether its clear
    // resets stencil.
    return depthFormat == GL_DEPTH24_STENCIL8 || depthFormat == GL_DEPTH32F_STENCIL8;
}

} // namespace

Image::Image(int32_t width, int32_t height, TextureFormat format) : mWidth(width), mHeight(height), mFormat(format) {}

Image::~Image() = default;

void Image::checkSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
    {
        throw lang::Error(lang::cat("Cannot create an image of ", width, " by ", height,
                                    " pixels: width and height must be at least 1"));
    }
    GLint maximum = 0;
    // Called only for its error: without a device there is no context to query.
    device();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    // Width and height are each checked against the same limit, not their product.
    if (width > maximum || height > maximum)
    {
        throw lang::Error(lang::cat("Cannot create an image of ", width, " by ", height,
                                    " pixels: the graphics driver allows at most ", maximum));
    }
}

void Image::allocate(const void* pixels)
{
    const GlFormat gl = glFormatOf(mFormat);
    mTexture = GlObject::make(GlObject::Kind::Texture);
    // Bound through the state cache, not glBindTexture, so its record of bindings stays true.
    device().glState().bindTextureForEditing(mTexture.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // A single level keeps the texture complete without mipmaps, whatever minifying filter a
    // sampler uses.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // pixels may be null, leaving the storage undefined; render targets are cleared right after
    // instead.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.internalFormat), mWidth, mHeight, 0, gl.format, gl.type,
                 pixels);
}

std::shared_ptr<Image> Image::fromBytes(std::span<const uint8_t> bytes, int32_t width, int32_t height,
                                        TextureFormat format)
{
    checkSize(width, height);
    // For example, 3 by 2 pixels of RGBA64 need 6 × 8 = 48 bytes; bytes beyond that are ignored.
    const size_t needed = pixelCount(width, height) * static_cast<size_t>(glFormatOf(format).bytesPerPixel);
    if (bytes.size() < needed)
    {
        throw lang::Error(lang::cat("Image data too short: ", bytes.size(), " bytes for ", width, " by ", height,
                                    " pixels, which need ", needed));
    }
    std::shared_ptr<Image> image(new Image(width, height, format));
    image->allocate(bytes.data());
    return image;
}

std::shared_ptr<Image> Image::create(int32_t width, int32_t height, TextureFormat format)
{
    checkSize(width, height);
    // Zeros rather than null, so every channel starts at 0 instead of undefined memory.
    const std::vector<uint8_t> zeros(pixelCount(width, height) * static_cast<size_t>(glFormatOf(format).bytesPerPixel));
    std::shared_ptr<Image> image(new Image(width, height, format));
    image->allocate(zeros.data());
    return image;
}

std::shared_ptr<Image> Image::fromCompressed(CompressedFormat format, std::span<const uint8_t> bytes, int32_t width,
                                             int32_t height)
{
    checkSize(width, height);
    const size_t needed = compressedSize(width, height);
    // Only DXT5 is tested for; any other value is treated as ASTC.
    const char* name = format == CompressedFormat::DXT5 ? "DXT5" : "ASTC";
    if (bytes.size() < needed)
    {
        throw lang::Error(lang::cat(name, " image data too short: ", bytes.size(), " bytes for ", width, " by ", height,
                                    " pixels, which need ", needed));
    }
    const bool supported = format == CompressedFormat::DXT5
                               ? epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc")
                               : epoxy_has_gl_extension("GL_KHR_texture_compression_astc_ldr");
    // A driver without the extension still yields an image of the right size, zero-filled RGBA32,
    // instead of an error.
    if (!supported)
    {
        lang::trace(lang::cat("The graphics driver cannot decode ", name, " textures; the image is left blank"));
        return create(width, height);
    }
    // Recorded as RGBA32; the GL storage is the compressed format chosen below.
    std::shared_ptr<Image> image(new Image(width, height, TextureFormat::RGBA32));
    const GLenum glFormat =
        format == CompressedFormat::DXT5 ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : GL_COMPRESSED_RGBA_ASTC_4x4_KHR;
    image->mTexture = GlObject::make(GlObject::Kind::Texture);
    device().glState().bindTextureForEditing(image->mTexture.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Exactly the bytes the block count needs are passed, since GL checks the size against the
    // dimensions.
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, glFormat, width, height, 0, static_cast<GLsizei>(needed), bytes.data());
    return image;
}

std::shared_ptr<Image> Image::createRenderTarget(int32_t width, int32_t height, TextureFormat format,
                                                 DepthStencilFormat depthStencil, int32_t antiAliasingSamples)
{
    checkSize(width, height);
    std::shared_ptr<Image> image(new Image(width, height, format));
    image->allocate(nullptr);
    // Sample counts below 1 become 1, and those above the device's limit become the limit: 8 asked
    // where 4 are allowed gives 4, and 1 while single samples are forced.
    image->makeRenderTarget(depthStencil, std::clamp(antiAliasingSamples, 1, device().maxSamples()));
    return image;
}

void Image::makeRenderTarget(DepthStencilFormat depthStencil, int32_t samples)
{
    mRenderTarget = true;
    mSamples = samples;
    const GlFormat gl = glFormatOf(mFormat);
    const GLenum depthFormat = depthFormatOf(depthStencil);
    internal::GlState& state = device().glState();
    // Saved so the caller's draw framebuffer is bound again at the end, before any throw as well.
    const uint32_t drawing = state.drawFramebuffer();

    mFramebuffer = GlObject::make(GlObject::Kind::Framebuffer);
    state.bindFramebuffer(mFramebuffer.get());
    // With several samples the colour goes to a multisampled renderbuffer, and the texture is
    // filled later by resolve.
    if (samples > 1)
    {
        mColorBuffer = GlObject::make(GlObject::Kind::Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, mColorBuffer.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, gl.internalFormat, mWidth, mHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColorBuffer.get());
    }
    else
    {
        // A single-sample target draws straight into its texture.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture.get(), 0);
    }
    if (depthFormat != GL_NONE)
    {
        mDepthBuffer = GlObject::make(GlObject::Kind::Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, mDepthBuffer.get());
        // Depth samples must match the colour's; 0 asks for ordinary single-sample storage.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, depthFormat, mWidth, mHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                  hasStencil(depthFormat) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, mDepthBuffer.get());
    }
    // Status of the drawing framebuffer, taken before the resolve framebuffer is bound over it.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (samples > 1)
    {
        // Holds only the texture, as the destination of the blit in resolve.
        mResolveFramebuffer = GlObject::make(GlObject::Kind::Framebuffer);
        state.bindFramebuffer(mResolveFramebuffer.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture.get(), 0);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Both framebuffers must be complete; a single-sample target simply checks its one framebuffer
    // twice.
    const bool complete =
        status == GL_FRAMEBUFFER_COMPLETE && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    state.bindFramebuffer(drawing);
    // The GL objects made so far stay in the members and are freed when the image is destroyed.
    if (!complete)
    {
        throw lang::Error(
            lang::cat("The graphics driver cannot render into a ", mWidth, " by ", mHeight, " target of this format"));
    }
    // Cleared through its canvas, whatever memory it got and whatever masks and clear values came before.
    get_g4().clear(Color(Color::Transparent), depthFormat != GL_NONE ? std::optional(1.0f) : std::nullopt,
                   hasStencil(depthFormat) ? std::optional(0) : std::nullopt);
}

graphics4::Graphics& Image::get_g4()
{
    if (!mGraphics4)
    {
        // Made on first use with this image as its target, so images never drawn into get no
        // graphics layer.
        mGraphics4 = std::make_unique<graphics4::Graphics>(this);
    }
    return *mGraphics4;
}

graphics2::Graphics& Image::get_g2()
{
    if (!mGraphics2)
    {
        mGraphics2 = std::make_unique<graphics2::Graphics>(get_g4());
    }
    return *mGraphics2;
}

void Image::unload()
{
    // Frees every GL object now rather than at destruction; drawing into the image afterwards
    // raises an error.
    mTexture.reset();
    mFramebuffer.reset();
    mResolveFramebuffer.reset();
    mColorBuffer.reset();
    mDepthBuffer.reset();
    mNeedsResolve = false;
}

uint32_t Image::framebufferForDrawing()
{
    if (!mFramebuffer)
    {
        throw lang::Error(isLoaded() ? "Drawing into an image that is not a render target"
                                     : "Drawing into an unloaded image");
    }
    // Each draw marks a multisampled target dirty, so the next sample or read blits it once;
    // single-sample targets never need it.
    mNeedsResolve = mSamples > 1;
    return mFramebuffer.get();
}

void Image::resolve()
{
    if (!mNeedsResolve)
    {
        return;
    }
    // Cleared first; the flag is set again only when something draws into the target.
    mNeedsResolve = false;
    // The blit obeys the scissor; the resolve copies everything.
    internal::GlState& state = device().glState();
    state.besideTheDraw(
        [&]
        {
            state.bindReadFramebuffer(mFramebuffer.get());
            state.bindDrawFramebuffer(mResolveFramebuffer.get());
            // Same rectangle on both sides, so nothing is scaled and the filter changes nothing.
            glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        });
}

uint32_t Image::textureForSampling()
{
    // A pending multisample resolve is done first, so sampling sees the latest drawing.
    resolve();
    return mTexture.get();
}

std::vector<uint8_t> Image::readPixels()
{
    if (!isLoaded())
    {
        throw lang::Error("Reading the pixels of an unloaded image");
    }
    resolve();
    // Single-sample targets read from their own framebuffer; others through a temporary one.
    GlObject temporary;
    // A multisampled target is read through its resolve framebuffer; an image that is no render
    // target has no framebuffer and gets 0.
    GLuint source = mSamples > 1 ? mResolveFramebuffer.get() : mFramebuffer.get();
    if (source == 0)
    {
        // A temporary framebuffer around the texture, freed when temporary leaves scope.
        temporary = GlObject::make(GlObject::Kind::Framebuffer);
        device().glState().bindReadFramebuffer(temporary.get());
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture.get(), 0);
        source = temporary.get();
    }
    // Always 4 bytes a pixel, since readFramebufferPixels returns RGBA8 whatever the texture's
    // format.
    std::vector<uint8_t> pixels(pixelCount(mWidth, mHeight) * 4);
    // Rows come back bottom-up as GL stores them, not flipped as readWindowPixels does.
    device().readFramebufferPixels(source, 0, 0, mWidth, mHeight, pixels.data());
    return pixels;
}

} // namespace kha
