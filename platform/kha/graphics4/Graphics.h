#pragma once

#include "kha/Color.h"
#include "kha/graphics4/ConstantLocation.h"
#include "kha/graphics4/MipMapFilter.h"
#include "kha/graphics4/TextureAddressing.h"
#include "kha/graphics4/TextureFilter.h"
#include "kha/graphics4/TextureUnit.h"
#include "kha/internal/GlState.h"
#include "kha/math/FastMatrix4.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kha
{
class Image;
}

namespace kha::graphics4
{

class IndexBuffer;
class PipelineState;
class VertexBuffer;

// Drawing with pipelines into one canvas (a render target, or the window when image is null).
//
// Scissor rectangles are in the canvas's picture coordinates (y down from the top): used as given on a
// render target, flipped on the window. The scissor belongs to this object and holds until disableScissor;
// begin applies it. clear ignores the scissor.
//
// Draws and clears go into this canvas whichever canvas began last; a clear leaves the canvas being drawn its
// framebuffer and scissor. On a render target that is unloaded, begin, draws and clears raise an error.
class Graphics
{
public:
    // image: the render target drawn into, or null for the window.
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Makes the canvas the one drawn into: its framebuffer, viewport and scissor. Extra render targets are not
    // supported.
    void begin();
    void end();

    // Clears the whole canvas (ignoring the scissor): colour when given, depth and stencil when given and
    // the target has them.
    void clear(std::optional<Color> color = std::nullopt, std::optional<float> depth = std::nullopt,
               std::optional<int32_t> stencil = std::nullopt);

    // Limits drawing to x..x+width, y..y+height. Sizes are truncated toward zero; a negative or non-finite
    // size, or a non-finite position, gives an empty rectangle (nothing drawn).
    void scissor(double x, double y, double width, double height);
    void disableScissor();

    void setPipeline(const std::shared_ptr<PipelineState>& pipeline);
    void setVertexBuffer(const std::shared_ptr<VertexBuffer>& buffer);
    void setIndexBuffer(const std::shared_ptr<IndexBuffer>& buffer);

    void setMatrix(ConstantLocation location, const math::FastMatrix4& matrix);
    void setFloat(ConstantLocation location, float value);
    void setFloat4(ConstantLocation location, float x, float y, float z, float w);
    void setInt(ConstantLocation location, int32_t value);

    // The image the unit samples in the draws that follow; null (or an unloaded image) samples as transparent
    // black. Bound when a draw needs it.
    void setTexture(TextureUnit unit, const std::shared_ptr<Image>& texture);
    // Sampler state of the unit: addressing, filters. Textures have one mip level, so the mip filter only
    // chooses the GL filter name.
    void setTextureParameters(TextureUnit unit, TextureAddressing uAddressing, TextureAddressing vAddressing,
                              TextureFilter minificationFilter, TextureFilter magnificationFilter,
                              MipMapFilter mipmapFilter);

    // Draws count indices (all of the index buffer by default) from start as a triangle list.
    void drawIndexedVertices(int32_t start = 0, int32_t count = -1);
    // Whether both buffers are there and still hold their storage (an unload releases it).
    static bool haveStorage(const std::shared_ptr<VertexBuffer>& vertices, const std::shared_ptr<IndexBuffer>& indices);

    // True on render targets and the window alike: the engine's mirrored matrices put the picture's top in
    // texel row 0 of render targets, and the final copy exchanges v to show it upright in the window.
    bool renderTargetsInvertedY() const { return true; }

    bool isWindow() const { return mImage == nullptr; }
    int32_t targetWidth() const;
    int32_t targetHeight() const;
    // Applies the scissor state of this canvas to GL (after another canvas changed it).
    void applyScissor() const;

private:
    uint32_t targetFramebuffer() const;

    static Graphics* sCurrent; // the canvas that began last

    Image* mImage;
    std::optional<internal::PixelRect> mScissor; // in picture rows
    std::shared_ptr<PipelineState> mPipeline;
    std::shared_ptr<VertexBuffer> mVertexBuffer;
    std::shared_ptr<IndexBuffer> mIndexBuffer;
    std::vector<std::shared_ptr<Image>> mTextures; // by unit; held while bound
    std::vector<bool> mBoundUnits;
};

} // namespace kha::graphics4
