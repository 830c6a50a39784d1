#pragma once

#include "kha/GlObject.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace kha::internal
{

// Blend factors and equations of colour and alpha, as GL names.
struct Blending
{
    uint32_t source = 0;
    uint32_t destination = 0;
    uint32_t alphaSource = 0;
    uint32_t alphaDestination = 0;
    uint32_t operation = 0;
    uint32_t alphaOperation = 0;
    bool operator==(const Blending&) const = default;
};

// Addressing and filters of a sampler object, as GL names.
struct SamplerParameters
{
    int32_t wrapS = 0;
    int32_t wrapT = 0;
    int32_t minification = 0;
    int32_t magnification = 0;
    bool operator==(const SamplerParameters&) const = default;
};

// The switches of GL the layer turns on and off.
enum class Capability
{
    Blend,
    CullFace,
    DepthTest,
    ScissorTest,
};

// A viewport or scissor rectangle in GL's pixels.
struct PixelRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The GL state of one context as this layer last set it, so that a call asking for a state already in effect
// is left out. Every change of the states below goes through here; a state not set since the start (or since
// forget) is unknown, and the first call that wants it reaches GL.
//
// GL changes some states by itself: deleting an object unbinds it everywhere in its context (a vertex array that
// is not bound keeps the deleted buffer), and its name may come back for a new object. GlObject reports each
// deletion (forgetObject), so that binding the new object is never taken for a binding of the old one; the element
// buffers that vertex arrays hold are recorded by the buffer's serial, which never comes back, so a deletion
// costs the same whatever the record holds.
//
// Programs are the exception: a current program stays current until another replaces it and keeps its name
// meanwhile, and GL refuses to make a freed one current. The record knows the programs that exist, each with its
// serial, so that a name kept past its program is told apart from the program that got the name back.
class GlState
{
public:
    static constexpr int32_t kMaxTextureUnits = 32;

    // After GL calls made outside this layer: every state is unknown again. The programs that exist stay known.
    void forget();
    // GL unbinds a deleted object from every binding point of the context.
    void forgetObject(GlObject::Kind kind, uint32_t name);

    void addProgram(const GlObject& program);
    // Whether the program of that name and serial exists.
    bool hasProgram(uint32_t program, uint64_t serial) const;
    // The program must exist: GL would refuse it and keep the one it has.
    void useProgram(uint32_t program);
    // Leaves unit the active texture unit when it binds.
    void bindTexture(int32_t unit, uint32_t texture);
    // Binds texture to the active unit, for the glTex* calls that follow.
    void bindTextureForEditing(uint32_t texture);
    // The parameters of the sampler object bound to unit (each unit has its own, for good).
    void setSamplerParameters(int32_t unit, uint32_t sampler, const SamplerParameters& parameters);

    void setEnabled(Capability capability, bool enabled);
    // As held, or asked of GL when unknown.
    bool isEnabled(Capability capability);
    void setBlending(const Blending& blending);
    void setCullFace(uint32_t frontFace, uint32_t culledFace);
    void setDepthFunc(uint32_t function);
    void setDepthMask(bool write);
    void setColorMask(bool write);
    void setClearColor(float red, float green, float blue, float alpha);
    void setClearDepth(double depth);
    void setStencilMask(uint32_t mask);
    void setClearStencil(int32_t value);
    void setViewport(const PixelRect& rect);
    void setScissor(const PixelRect& rect);

    // Each vertex array holds its own element buffer binding.
    void bindVertexArray(uint32_t vertexArray);
    void bindElementBuffer(const GlObject& buffer);
    void bindArrayBuffer(uint32_t buffer);

    // Binds both the draw and the read framebuffer.
    void bindFramebuffer(uint32_t framebuffer);
    void bindDrawFramebuffer(uint32_t framebuffer);
    void bindReadFramebuffer(uint32_t framebuffer);
    // As held, or asked of GL when unknown.
    uint32_t drawFramebuffer();

    // Runs work, which binds framebuffers of its own and must not be clipped (a clear, a copy), with the scissor
    // test off, then gives the canvas being drawn its framebuffer and scissor test back.
    template <typename Work> void besideTheDraw(Work work)
    {
        const uint32_t drawing = drawFramebuffer();
        const bool scissorOn = isEnabled(Capability::ScissorTest);
        setEnabled(Capability::ScissorTest, false);
        work();
        bindFramebuffer(drawing);
        setEnabled(Capability::ScissorTest, scissorOn);
    }

private:
    void activateUnit(int32_t unit);

    std::optional<uint32_t> mProgram;
    std::optional<int32_t> mActiveUnit;
    std::array<std::optional<uint32_t>, kMaxTextureUnits> mTextures;
    // Each unit's wrap s, wrap t, minification and magnification: each parameter is set on its own.
    std::array<std::array<std::optional<int32_t>, 4>, kMaxTextureUnits> mSamplerParameters;
    std::array<std::optional<bool>, 4> mEnabled;           // by Capability
    std::optional<std::array<uint32_t, 4>> mBlendFunction; // colour and alpha factors
    std::optional<std::array<uint32_t, 2>> mBlendEquation; // colour and alpha operations
    std::optional<std::array<uint32_t, 2>> mCulling;       // front face, culled face
    std::optional<uint32_t> mDepthFunc;
    std::optional<bool> mDepthMask;
    std::optional<bool> mColorMask;
    std::optional<std::array<uint32_t, 4>> mClearColor; // the floats' bits: -0 and NaN are colours too
    std::optional<uint64_t> mClearDepth;                // the double's bits
    std::optional<uint32_t> mStencilMask;
    std::optional<int32_t> mClearStencil;
    std::optional<PixelRect> mViewport;
    std::optional<PixelRect> mScissor;
    std::optional<uint32_t> mVertexArray;
    std::unordered_map<uint32_t, uint64_t> mElementBuffers; // the buffer's serial, by vertex array
    std::optional<uint32_t> mArrayBuffer;
    std::optional<uint32_t> mDrawFramebuffer;
    std::optional<uint32_t> mReadFramebuffer;
    std::unordered_map<uint32_t, uint64_t> mPrograms; // the serial of each program that exists, by name
};

} // namespace kha::internal
