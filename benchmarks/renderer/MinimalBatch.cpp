/*
 * Draws the benchmark scene with plain GL in a context of its own. The constructor copies each
 * scene start into a Sprite with cached cosine, sine and frame. It also fills a UV table indexed
 * by absolute frame (animation * kFramesPerAnimation + frame), links the sprite program, uploads
 * the atlas, and sizes an index buffer, a vertex array and mVertices for one batch: kQuadsPerBatch
 * quads for Offscreen, every sprite for Plain. Offscreen also makes a one-quad copy array and a
 * window-sized render target. submit writes and draws the sprites batch by batch, then for
 * Offscreen copies the target to the window; enter must come first.
 */
#include "MinimalBatch.h"

#include "kha/GpuDevice.h"
#include "kha/Shaders.h"
#include "lang/Error.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace bench
{

namespace
{

// 625 quads of 4 corners are 2500 vertices; with 2,000 sprites Offscreen draws batches of 625,
// 625, 625 and 125.
constexpr size_t kQuadsPerBatch = 625; // the engine painter's 2500 vertices
constexpr size_t kFloatsPerQuad = 16;  // four corners of x, y, u, v

// Picture pixels (y down from the top) to clip space, column by column; mirrored puts the picture's top at the
// bottom of GL's rows, which is texel row 0 of a render target, as the engine's mirrored matrices do.
std::array<float, 16> projection(float width, float height, bool mirrored)
{
    // For 1280 by 720 unmirrored, picture y 0 maps to clip 1 and y 720 to -1; mirrored, y 0 maps
    // to -1. In both, x 0 maps to -1 and x 1280 to 1.
    const float sy = mirrored ? 2 / height : -2 / height;
    return {2 / width, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, mirrored ? -1.0f : 1.0f, 0, 1};
}

const char* shaderSource(const std::string& name)
{
    // Linear search by name; a name that is not embedded throws.
    for (const kha::Shaders::Source& source : kha::Shaders::embedded())
    {
        if (name == source.name)
        {
            return source.text;
        }
    }
    throw lang::Error("Shader " + name + " is not embedded");
}

GLuint compile(GLenum kind, const std::string& name)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = shaderSource(name);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        throw lang::Error("Cannot compile " + name);
    }
    return shader;
}

// The engine's sprite shaders, their inputs at the locations the quad arrays use.
GLuint spriteProgram()
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, "simple_vert"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, "simple_frag"));
    // Locations only take effect at link, so they are bound before glLinkProgram; 0 and 1 match
    // quadArray's attribute pointers.
    glBindAttribLocation(program, 0, "vertexPosition");
    glBindAttribLocation(program, 1, "texPosition");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        throw lang::Error("Cannot link the floor's sprite program");
    }
    // glUniform1i needs the program in use. The active unit is never changed in this context, so
    // the sampler's unit 0 is where drawSprites and copyToWindow bind their textures.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "tex"), 0);
    return program;
}

GLuint texture(int32_t width, int32_t height, const uint8_t* pixels, GLint filter)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is ever given, so capping the levels at 0 keeps the texture complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With null pixels, as for the render target, the storage is allocated but left unset.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return name;
}

// Two triangles a quad, corners 0-1-2 and 1-2-3, as the engine's painters index them.
GLuint quadIndices(size_t quads)
{
    std::vector<uint32_t> indices;
    indices.reserve(quads * 6);
    for (uint32_t q = 0; q < quads; ++q)
    {
        // Quad 1 gives 4, 5, 6, 5, 6, 7.
        indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 1, 4 * q + 2, 4 * q + 3});
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    // One static index buffer serves both the quad array and the copy array, which uses only its
    // first 6 indices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    return buffer;
}

// A vertex array of quads of x, y, u, v over a new buffer of `quads` quads; leaves both bound.
void quadArray(size_t quads, GLuint indices, GLenum usage, GLuint& array, GLuint& buffer)
{
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Storage only; the data arrives later through glBufferSubData or glBufferData.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * kFloatsPerQuad * sizeof(float)), nullptr, usage);
    constexpr GLsizei kStride = 4 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    // Stride 16 bytes: x, y at offset 0, u, v at offset 8.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(2 * sizeof(float)));
    // The element-array binding is vertex-array state, so binding it while the array is bound
    // attaches the indices to that array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
}

} // namespace

MinimalBatch::MinimalBatch(Form form)
    : mForm(form), mContext(GlContext::create()), mWidth(kha::GpuDevice::i->drawableWidth()),
      mHeight(kha::GpuDevice::i->drawableHeight())
{
    for (const scene::SpriteStart& start : scene::spriteStarts())
    {
        Sprite sprite;
        sprite.motion = start.motion;
        // rotation records the angle cosAng and sinAng were computed for; update recomputes them
        // only when the motion's angle differs.
        sprite.rotation = start.motion.angle;
        sprite.cosAng = static_cast<float>(std::cos(sprite.rotation));
        sprite.sinAng = static_cast<float>(std::sin(sprite.rotation));
        sprite.firstFrame = start.animation * scene::kFramesPerAnimation;
        sprite.frame = sprite.firstFrame;
        advance(sprite, start.startTime);
        mSprites.push_back(sprite);
    }
    for (int32_t animation = 0; animation < scene::kAnimations; ++animation)
    {
        for (int32_t frame = 0; frame < scene::kFramesPerAnimation; ++frame)
        {
            mCellUVs.push_back(scene::cellUVs(animation, frame));
        }
    }
    // Plain sizes buffer and indices for every sprite, so it draws them in one batch.
    const size_t quads = form == Form::Offscreen ? kQuadsPerBatch : mSprites.size();
    mVertices.resize(quads * kFloatsPerQuad);

    mProgram = spriteProgram();
    mProjection = glGetUniformLocation(mProgram, "projectionMatrix");
    const auto atlas = scene::atlasPixels();
    mAtlas = texture(scene::kAtlasWidth, scene::kAtlasHeight, atlas.data(), GL_LINEAR);
    const GLuint indices = quadIndices(quads);
    quadArray(quads, indices, form == Form::Offscreen ? GL_DYNAMIC_DRAW : GL_STREAM_DRAW, mQuadArray, mQuadBuffer);
    if (form == Form::Offscreen)
    {
        // The copy array shares the index buffer; one quad needs only indices 0 to 5.
        quadArray(1, indices, GL_DYNAMIC_DRAW, mCopyArray, mCopyBuffer);
        // Drawable-sized and GL_NEAREST, so the copy maps texels to pixels one to one.
        mTargetTexture = texture(mWidth, mHeight, nullptr, GL_NEAREST);
        glGenFramebuffers(1, &mTarget);
        glBindFramebuffer(GL_FRAMEBUFFER, mTarget);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTargetTexture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            throw lang::Error("The floor's render target is incomplete");
        }
    }
}

void MinimalBatch::enter()
{
    mContext.makeCurrent();
}

void MinimalBatch::advance(Sprite& sprite, double seconds)
{
    // Whole frame times move the frame on and the remainder is kept: with frameTime reaching 2.5
    // kFrameTime, frame advances 2 and 0.5 kFrameTime remains.
    sprite.frameTime += seconds;
    if (sprite.frameTime < scene::kFrameTime)
    {
        return;
    }
    const auto frames = static_cast<int32_t>(sprite.frameTime / scene::kFrameTime);
    sprite.frameTime -= frames * scene::kFrameTime;
    sprite.frame += frames;
    // Past the run's last frame it goes back to firstFrame and drops the remainder, however far
    // the step overshot.
    if (sprite.frame >= sprite.firstFrame + scene::kFramesPerAnimation)
    {
        sprite.frame = sprite.firstFrame;
        sprite.frameTime = 0;
    }
}

void MinimalBatch::update()
{
    for (Sprite& sprite : mSprites)
    {
        sprite.motion.step();
        if (sprite.motion.angle != sprite.rotation)
        {
            sprite.rotation = sprite.motion.angle;
            sprite.cosAng = static_cast<float>(std::cos(sprite.rotation));
            sprite.sinAng = static_cast<float>(std::sin(sprite.rotation));
        }
        advance(sprite, scene::kStep);
    }
}

void MinimalBatch::writeQuads(size_t first, size_t count)
{
    // Writing always starts at the buffer's beginning, so each batch overwrites the last; count
    // must fit in mVertices.size() / kFloatsPerQuad quads.
    float* out = mVertices.data();
    for (size_t k = first; k < first + count; ++k)
    {
        const Sprite& sprite = mSprites[k];
        const std::array<float, 8>& uvs = mCellUVs[static_cast<size_t>(sprite.frame)];
        const auto x = static_cast<float>(sprite.motion.x);
        const auto y = static_cast<float>(sprite.motion.y);
        for (size_t corner = 0; corner < 4; ++corner)
        {
            // Each corner is taken relative to the pivot, rotated by the cached angle and moved to
            // the sprite's position; at angle 0 this is x + dx, y + dy.
            const float dx = scene::kCorners[2 * corner] - scene::kPivot;
            const float dy = scene::kCorners[2 * corner + 1] - scene::kPivot;
            out[0] = x + sprite.cosAng * dx - sprite.sinAng * dy;
            out[1] = y + sprite.sinAng * dx + sprite.cosAng * dy;
            out[2] = uvs[2 * corner];
            out[3] = uvs[2 * corner + 1];
            out += 4;
        }
    }
}

void MinimalBatch::submit()
{
    drawSprites();
    if (mForm == Form::Offscreen)
    {
        copyToWindow();
    }
}

void MinimalBatch::drawSprites()
{
    const bool offscreen = mForm == Form::Offscreen;
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? mTarget : 0);
    glViewport(0, 0, mWidth, mHeight);
    // Opaque black for the sprite pass; copyToWindow clears to transparent black instead.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(mProgram);
    const auto matrix =
        projection(static_cast<float>(scene::kScreenWidth), static_cast<float>(scene::kScreenHeight), offscreen);
    glUniformMatrix4fv(mProjection, 1, GL_FALSE, matrix.data());
    glBindTexture(GL_TEXTURE_2D, mAtlas);
    glEnable(GL_BLEND);
    // Source colours are added unscaled and the destination is weighted by one minus source alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(mQuadArray);
    // The array-buffer binding is not vertex-array state, so it is bound again for the uploads
    // below.
    glBindBuffer(GL_ARRAY_BUFFER, mQuadBuffer);
    const size_t perBatch = mVertices.size() / kFloatsPerQuad;
    mBatches = 0;
    for (size_t first = 0; first < mSprites.size(); first += perBatch)
    {
        // Only the last batch can be short: 2,000 sprites in batches of 625 leave 125.
        const size_t quads = std::min(perBatch, mSprites.size() - first);
        writeQuads(first, quads);
        const auto bytes = static_cast<GLsizeiptr>(quads * kFloatsPerQuad * sizeof(float));
        if (offscreen)
        {
            // Offscreen overwrites the start of the fixed buffer in place.
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mVertices.data());
        }
        else
        {
            // Plain gives the buffer new storage of exactly this batch's bytes on every frame.
            glBufferData(GL_ARRAY_BUFFER, bytes, mVertices.data(), GL_STREAM_DRAW);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
        // Counts this frame's draws; reset at the top of drawSprites.
        ++mBatches;
    }
}

// The window cleared to transparent black, then the whole target as one quad, v exchanged as the engine's final
// copy does for render targets that put the picture's top in row 0.
void MinimalBatch::copyToWindow()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Blending off makes the copy write the target's texels as they are.
    glDisable(GL_BLEND);
    const auto w = static_cast<float>(mWidth);
    const auto h = static_cast<float>(mHeight);
    const auto matrix = projection(w, h, true);
    // The sprite program is still in use from drawSprites, so its projection uniform is set here;
    // drawSprites sets it again every frame.
    glUniformMatrix4fv(mProjection, 1, GL_FALSE, matrix.data());
    glBindTexture(GL_TEXTURE_2D, mTargetTexture);
    glBindVertexArray(mCopyArray);
    glBindBuffer(GL_ARRAY_BUFFER, mCopyBuffer);
    // Corners at picture y 0 take v 1. The mirrored matrix puts picture y 0 at the window's
    // bottom, and v 1 samples the target's last row, which holds the picture's bottom, so the
    // window shows the picture upright.
    const float quad[kFloatsPerQuad] = {0, 0, 0, 1, w, 0, 1, 1, 0, h, 0, 0, w, h, 1, 0};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

} // namespace bench
