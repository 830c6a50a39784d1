#pragma once

#include "DrawPath.h"
#include "GlContext.h"
#include "SpriteScene.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bench
{

// The floor the engine's frame is measured against: the scene drawn by a minimal sprite batch of plain GL 3.3 in a
// context of its own, with the engine's shaders, the same sprite motion, the same cached single-precision sine and
// cosine (worked out in double precision when the angle changes) and the same corners, each written once, straight
// into the batch's vertex data. Per frame it sets each piece of GL state once.
//
// Offscreen has the engine's GL pattern: the sprites drawn into a render target of the window's size (a framebuffer
// object's texture, cleared to opaque black) in batches of 625 quads, each uploaded by glBufferSubData into one
// buffer, then the window cleared and the target copied to it as one quad with blending off and point sampling.
// Plain draws every sprite straight into the window with one streamed buffer and one draw call.
class MinimalBatch : public DrawPath
{
public:
    enum class Form
    {
        Offscreen,
        Plain
    };

    explicit MinimalBatch(Form form);

    void enter() override;
    void update() override;
    void submit() override;
    int32_t batches() const override { return mBatches; }

private:
    struct Sprite
    {
        scene::Motion motion;
        double rotation = 0;
        float cosAng = 1;
        float sinAng = 0;
        int32_t firstFrame = 0; // the animation's first cell, counted over the atlas row by row
        int32_t frame = 0;
        double frameTime = 0; // seconds towards the next frame
    };

    static void advance(Sprite& sprite, double seconds);
    void writeQuads(size_t first, size_t count);
    void drawSprites();
    void copyToWindow();

    Form mForm;
    GlContext mContext;
    std::vector<Sprite> mSprites;
    std::vector<std::array<float, 8>> mCellUVs;
    std::vector<float> mVertices;
    uint32_t mProgram = 0;
    int32_t mProjection = -1;
    uint32_t mAtlas = 0;
    uint32_t mQuadBuffer = 0; // vertices of the sprites' quads
    uint32_t mQuadArray = 0;
    uint32_t mTarget = 0; // Offscreen: the framebuffer object, its texture, and the copy's own quad
    uint32_t mTargetTexture = 0;
    uint32_t mCopyBuffer = 0;
    uint32_t mCopyArray = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mBatches = 0;
};

} // namespace bench
