/*
 * Mirrors one GL context's state in optionals and issues a GL call only when the wanted value
 * differs from the held one. Every setter goes through change, where an empty optional means
 * unknown and always reaches GL. forgetObject clears the bindings of a deleted object, and forget
 * empties everything but the program map. The program map, keyed by name and holding serials, lets
 * useProgram and hasProgram tell a live program from a reused name. A few getters ask GL once when
 * a state is unknown and then cache the answer.
 */
#include "kha/internal/GlState.h"

#include <epoxy/gl.h>

#include <bit>
#include <utility>
#include <cassert>

namespace kha::internal
{

namespace
{

// Calls apply and holds wanted, unless wanted is held already.
template <typename T, typename Apply> void change(std::optional<T>& held, const T& wanted, Apply apply)
{
    // An empty optional never equals a value, so the first call after construction or forget
    // always calls apply. held is set only after apply has run.
    if (held != wanted)
    {
        apply();
        held = wanted;
    }
}

GLenum glNameOf(Capability capability)
{
    switch (capability)
    {
    case Capability::Blend:
        return GL_BLEND;
    case Capability::CullFace:
        return GL_CULL_FACE;
    case Capability::DepthTest:
        return GL_DEPTH_TEST;
    case Capability::ScissorTest:
        return GL_SCISSOR_TEST;
    }
    // Reached only by a value outside the four enumerators, since each case returns.
    return GL_BLEND;
}

// A binding of the deleted object reverts to 0.
void unbind(std::optional<uint32_t>& binding, uint32_t name)
{
    // An unknown binding stays unknown, and a binding to another name is kept.
    if (binding == name)
    {
        binding = 0;
    }
}

} // namespace

void GlState::forget()
{
    // The map is moved out before the reset and back after it. Assigning a fresh GlState empties
    // every optional and mElementBuffers.
    std::unordered_map<uint32_t, uint64_t> programs = std::move(mPrograms);
    *this = GlState{};
    mPrograms = std::move(programs);
}

void GlState::forgetObject(GlObject::Kind kind, uint32_t name)
{
    switch (kind)
    {
    case GlObject::Kind::Texture:
        // The deleted texture may be bound on several units, so each unit's record is checked. The
        // active unit is left as it is.
        for (std::optional<uint32_t>& texture : mTextures)
        {
            unbind(texture, name);
        }
        break;
    case GlObject::Kind::Buffer:
        unbind(mArrayBuffer, name);
        break;
    case GlObject::Kind::VertexArray:
        unbind(mVertexArray, name);
        // Dropping the record means a vertex array that later reuses this name starts with an
        // unknown element buffer, and its first bindElementBuffer reaches GL.
        mElementBuffers.erase(name);
        break;
    case GlObject::Kind::Framebuffer:
        unbind(mDrawFramebuffer, name);
        unbind(mReadFramebuffer, name);
        break;
    case GlObject::Kind::Program:
        mPrograms.erase(name);
        break;
    // Nothing here records bindings of these kinds, so there is nothing to clear.
    case GlObject::Kind::Renderbuffer:
    case GlObject::Kind::Shader:
    case GlObject::Kind::Sampler:
        break;
    }
}

void GlState::addProgram(const GlObject& program)
{
    // A reused name overwrites the old serial. Program 5 with serial 9, deleted and recreated with
    // serial 12, ends up as 5 → 12.
    mPrograms[program.get()] = program.serial();
}

bool GlState::hasProgram(uint32_t program, uint64_t serial) const
{
    const auto found = mPrograms.find(program);
    // Continuing that example, hasProgram(5, 9) is false and hasProgram(5, 12) is true.
    return found != mPrograms.end() && found->second == serial;
}

void GlState::useProgram(uint32_t program)
{
    assert(mPrograms.contains(program));
    change(mProgram, program, [&] { glUseProgram(program); });
}

void GlState::activateUnit(int32_t unit)
{
    // Unit 3 selects GL_TEXTURE3.
    change(mActiveUnit, unit, [&] { glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit)); });
}

void GlState::bindTexture(int32_t unit, uint32_t texture)
{
    assert(unit >= 0 && unit < kMaxTextureUnits);
    // The unit is activated only when the binding actually changes. If the texture is already held
    // on that unit, the active unit stays whatever it was.
    change(mTextures[static_cast<size_t>(unit)], texture,
           [&]
           {
               activateUnit(unit);
               glBindTexture(GL_TEXTURE_2D, texture);
           });
}

void GlState::bindTextureForEditing(uint32_t texture)
{
    // An unknown active unit is taken as 0, and activateUnit then reaches GL because the held
    // value is empty.
    const int32_t unit = mActiveUnit.value_or(0);
    activateUnit(unit);
    // The binding is recorded against that unit, so a later bindTexture of the same texture there
    // issues no GL call.
    change(mTextures[static_cast<size_t>(unit)], texture, [&] { glBindTexture(GL_TEXTURE_2D, texture); });
}

void GlState::setSamplerParameters(int32_t unit, uint32_t sampler, const SamplerParameters& parameters)
{
    assert(unit >= 0 && unit < kMaxTextureUnits);
    // The order here matches the four slots of each unit's record: wrap s, wrap t, minification,
    // magnification.
    const std::array<std::pair<GLenum, int32_t>, 4> wanted = {{{GL_TEXTURE_WRAP_S, parameters.wrapS},
                                                              {GL_TEXTURE_WRAP_T, parameters.wrapT},
                                                              {GL_TEXTURE_MIN_FILTER, parameters.minification},
                                                              {GL_TEXTURE_MAG_FILTER, parameters.magnification}}};
    auto& held = mSamplerParameters[static_cast<size_t>(unit)];
    for (size_t k = 0; k < wanted.size(); ++k)
    {
        // Named copies, not a structured binding, which a lambda may not capture in C++20.
        const GLenum name = wanted[k].first;
        const int32_t value = wanted[k].second;
        // Each parameter is compared on its own, so changing only the minification filter issues a
        // single glSamplerParameteri.
        change(held[k], value, [&] { glSamplerParameteri(sampler, name, value); });
    }
}

void GlState::setEnabled(Capability capability, bool enabled)
{
    const GLenum name = glNameOf(capability);
    // mEnabled is indexed by the enumerator's value, one slot for each of the four capabilities.
    change(mEnabled[static_cast<size_t>(capability)], enabled, [&] { enabled ? glEnable(name) : glDisable(name); });
}

bool GlState::isEnabled(Capability capability)
{
    std::optional<bool>& held = mEnabled[static_cast<size_t>(capability)];
    // GL is asked only once. Later calls return the cached value until a setter or forget changes
    // it.
    if (!held)
    {
        held = glIsEnabled(glNameOf(capability)) == GL_TRUE;
    }
    return *held;
}

void GlState::setBlending(const Blending& blending)
{
    // Factors and equations are held apart, so changing only the operation skips
    // glBlendFuncSeparate.
    change(mBlendFunction,
           {blending.source, blending.destination, blending.alphaSource, blending.alphaDestination},
           [&]
           {
               glBlendFuncSeparate(blending.source, blending.destination, blending.alphaSource,
                                   blending.alphaDestination);
           });
    change(mBlendEquation, {blending.operation, blending.alphaOperation},
           [&] { glBlendEquationSeparate(blending.operation, blending.alphaOperation); });
}

void GlState::setCullFace(uint32_t frontFace, uint32_t culledFace)
{
    // Both values are held as one pair, so a change to either issues both GL calls.
    change(mCulling, {frontFace, culledFace},
           [&]
           {
               glFrontFace(frontFace);
               glCullFace(culledFace);
           });
}

void GlState::setDepthFunc(uint32_t function)
{
    change(mDepthFunc, function, [&] { glDepthFunc(function); });
}

void GlState::setDepthMask(bool write)
{
    change(mDepthMask, write, [&] { glDepthMask(write ? GL_TRUE : GL_FALSE); });
}

void GlState::setColorMask(bool write)
{
    const GLboolean mask = write ? GL_TRUE : GL_FALSE;
    change(mColorMask, write, [&] { glColorMask(mask, mask, mask, mask); });
}

void GlState::setClearColor(float red, float green, float blue, float alpha)
{
    // Comparing bits keeps the cache working for NaN: as floats, NaN never equals itself and every
    // call would reach GL.
    const std::array<uint32_t, 4> bits = {std::bit_cast<uint32_t>(red), std::bit_cast<uint32_t>(green),
                                          std::bit_cast<uint32_t>(blue), std::bit_cast<uint32_t>(alpha)};
    change(mClearColor, bits, [&] { glClearColor(red, green, blue, alpha); });
}

void GlState::setClearDepth(double depth)
{
    // Bits are compared for the same reason as the clear colour.
    change(mClearDepth, std::bit_cast<uint64_t>(depth), [&] { glClearDepth(depth); });
}

void GlState::setStencilMask(uint32_t mask)
{
    change(mStencilMask, mask, [&] { glStencilMask(mask); });
}

void GlState::setClearStencil(int32_t value)
{
    change(mClearStencil, value, [&] { glClearStencil(value); });
}

void GlState::setViewport(const PixelRect& rect)
{
    change(mViewport, rect, [&] { glViewport(rect.x, rect.y, rect.width, rect.height); });
}

void GlState::setScissor(const PixelRect& rect)
{
    change(mScissor, rect, [&] { glScissor(rect.x, rect.y, rect.width, rect.height); });
}

void GlState::bindVertexArray(uint32_t vertexArray)
{
    change(mVertexArray, vertexArray, [&] { glBindVertexArray(vertexArray); });
}

void GlState::bindElementBuffer(const GlObject& buffer)
{
    // With no known vertex array, the binding cannot be tied to a record, so it is made directly
    // and nothing is stored.
    if (!mVertexArray)
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.get());
        return;
    }
    // try_emplace stores the serial only when this vertex array has no record, and added says so.
    // Otherwise held points at the stored serial.
    const auto [held, added] = mElementBuffers.try_emplace(*mVertexArray, buffer.serial());
    if (added || held->second != buffer.serial())
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.get());
        held->second = buffer.serial();
    }
}

void GlState::bindArrayBuffer(uint32_t buffer)
{
    change(mArrayBuffer, buffer, [&] { glBindBuffer(GL_ARRAY_BUFFER, buffer); });
}

void GlState::bindFramebuffer(uint32_t framebuffer)
{
    // An unknown binding never matches, so it takes the combined call. For draw 3, read 0,
    // bindFramebuffer(0): read already matches, so only the draw binding reaches GL.
    if (mDrawFramebuffer != framebuffer && mReadFramebuffer != framebuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        mDrawFramebuffer = framebuffer;
        mReadFramebuffer = framebuffer;
        return;
    }
    bindDrawFramebuffer(framebuffer);
    bindReadFramebuffer(framebuffer);
}

void GlState::bindDrawFramebuffer(uint32_t framebuffer)
{
    change(mDrawFramebuffer, framebuffer, [&] { glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer); });
}

void GlState::bindReadFramebuffer(uint32_t framebuffer)
{
    change(mReadFramebuffer, framebuffer, [&] { glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer); });
}

uint32_t GlState::drawFramebuffer()
{
    // An unknown binding is read from GL and cached, so besideTheDraw can restore it later.
    if (!mDrawFramebuffer)
    {
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        mDrawFramebuffer = static_cast<uint32_t>(bound);
    }
    return *mDrawFramebuffer;
}

} // namespace kha::internal
