/*
 * Records by name each watched GL call whose arguments equal what GL already holds. Each member
 * hook puts a watcher in front of one libepoxy function, and the watcher queries GL before the
 * call goes on, so it compares against the state the call finds. The hooks come off when the
 * object is destroyed. GlHook keeps its watcher in static state per function, so only one instance
 * may live at a time. calls() returns the record in call order, one entry per redundant call.
 */
#pragma once

#include "kit/GlHook.h"

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace kit
{

// Watches, while it lives, the GL calls that set the state the layer keeps (program, textures, samplers,
// switches, blending, depth, masks, clear colour, viewport, scissor, vertex array, buffers, framebuffers) and
// records by name each call that asks GL for what it holds already.
class RedundantGlCalls
{
public:
    // Names repeat, once for each redundant call, in the order the calls were made.
    const std::vector<std::string>& calls() const { return mCalls; }

private:
    // Calls that change state leave no trace, so an empty record means no redundant call was seen.
    void found(const char* name, bool held)
    {
        if (held)
        {
            mCalls.emplace_back(name);
        }
    }

    // Reads a state made of several integers, such as the viewport's four, in one query. The array
    // starts at zero.
    template <size_t count> static std::array<GLint, count> integers(GLenum name)
    {
        std::array<GLint, count> values{};
        glGetIntegerv(name, values.data());
        return values;
    }

    // GL_FRAMEBUFFER binds both draw and read, so it counts as redundant only when both already
    // hold the name. For example, with draw bound to 3 and read to 0, binding 3 to GL_FRAMEBUFFER
    // is not recorded.
    static bool holdsFramebuffer(GLenum target, GLuint framebuffer)
    {
        const bool draw = static_cast<GLuint>(glInteger(GL_DRAW_FRAMEBUFFER_BINDING)) == framebuffer;
        const bool read = static_cast<GLuint>(glInteger(GL_READ_FRAMEBUFFER_BINDING)) == framebuffer;
        return target == GL_DRAW_FRAMEBUFFER ? draw : target == GL_READ_FRAMEBUFFER ? read : draw && read;
    }

    // Declared before the hooks, so it exists before any watcher can append to it and is destroyed
    // only after every hook is gone.
    std::vector<std::string> mCalls;

    GlHook<epoxy_glUseProgram> mUseProgram{
        [this](GLuint program) { found("glUseProgram", static_cast<GLuint>(glInteger(GL_CURRENT_PROGRAM)) == program); }};
    GlHook<epoxy_glActiveTexture> mActiveTexture{
        [this](GLenum unit) { found("glActiveTexture", static_cast<GLenum>(glInteger(GL_ACTIVE_TEXTURE)) == unit); }};
    // Only GL_TEXTURE_2D is compared, against the binding of the active unit. Binds to other
    // targets are never recorded.
    GlHook<epoxy_glBindTexture> mBindTexture{
        [this](GLenum target, GLuint texture)
        {
            found("glBindTexture",
                  target == GL_TEXTURE_2D && static_cast<GLuint>(glInteger(GL_TEXTURE_BINDING_2D)) == texture);
        }};
    GlHook<epoxy_glSamplerParameteri> mSamplerParameter{
        [this](GLuint sampler, GLenum name, GLint value)
        {
            GLint held = 0;
            // Sampler parameters belong to the sampler object, so the held value is read from the
            // sampler the call names, not from a unit.
            glGetSamplerParameteriv(sampler, name, &held);
            found("glSamplerParameteri", held == value);
        }};
    GlHook<epoxy_glEnable> mEnable{[this](GLenum capability) { found("glEnable", glIsEnabled(capability)); }};
    GlHook<epoxy_glDisable> mDisable{[this](GLenum capability) { found("glDisable", !glIsEnabled(capability)); }};
    // All four factors must match. A call that changes any one of them is not recorded.
    GlHook<epoxy_glBlendFuncSeparate> mBlendFunc{
        [this](GLenum source, GLenum destination, GLenum alphaSource, GLenum alphaDestination)
        {
            const std::array<GLint, 4> wanted = {static_cast<GLint>(source), static_cast<GLint>(destination),
                                                 static_cast<GLint>(alphaSource),
                                                 static_cast<GLint>(alphaDestination)};
            const std::array<GLint, 4> held = {glInteger(GL_BLEND_SRC_RGB), glInteger(GL_BLEND_DST_RGB),
                                               glInteger(GL_BLEND_SRC_ALPHA), glInteger(GL_BLEND_DST_ALPHA)};
            found("glBlendFuncSeparate", held == wanted);
        }};
    GlHook<epoxy_glBlendEquationSeparate> mBlendEquation{
        [this](GLenum colour, GLenum alpha)
        {
            found("glBlendEquationSeparate", static_cast<GLenum>(glInteger(GL_BLEND_EQUATION_RGB)) == colour &&
                                                 static_cast<GLenum>(glInteger(GL_BLEND_EQUATION_ALPHA)) == alpha);
        }};
    GlHook<epoxy_glDepthFunc> mDepthFunc{
        [this](GLenum function) { found("glDepthFunc", static_cast<GLenum>(glInteger(GL_DEPTH_FUNC)) == function); }};
    GlHook<epoxy_glDepthMask> mDepthMask{[this](GLboolean write)
                                         {
                                             GLboolean held = GL_FALSE;
                                             glGetBooleanv(GL_DEPTH_WRITEMASK, &held);
                                             found("glDepthMask", held == write);
                                         }};
    GlHook<epoxy_glColorMask> mColorMask{[this](GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)
                                         {
                                             std::array<GLboolean, 4> held{};
                                             glGetBooleanv(GL_COLOR_WRITEMASK, held.data());
                                             found("glColorMask", held == std::array{red, green, blue, alpha});
                                         }};
    GlHook<epoxy_glClearColor> mClearColor{[this](GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
                                           {
                                               const std::array<GLfloat, 4> wanted = {red, green, blue, alpha};
                                               std::array<GLfloat, 4> held{};
                                               glGetFloatv(GL_COLOR_CLEAR_VALUE, held.data());
                                               // The colours are compared by their bits, so a value
                                               // must be set exactly as held; -0.0 and 0.0 differ.
                                               found("glClearColor",
                                                     std::memcmp(held.data(), wanted.data(), sizeof held) == 0);
                                           }};
    GlHook<epoxy_glViewport> mViewport{[this](GLint x, GLint y, GLsizei width, GLsizei height) {
        found("glViewport", integers<4>(GL_VIEWPORT) == std::array<GLint, 4>{x, y, width, height});
    }};
    GlHook<epoxy_glScissor> mScissor{[this](GLint x, GLint y, GLsizei width, GLsizei height) {
        found("glScissor", integers<4>(GL_SCISSOR_BOX) == std::array<GLint, 4>{x, y, width, height});
    }};
    GlHook<epoxy_glBindVertexArray> mBindVertexArray{[this](GLuint array) {
        found("glBindVertexArray", static_cast<GLuint>(glInteger(GL_VERTEX_ARRAY_BINDING)) == array);
    }};
    GlHook<epoxy_glBindBuffer> mBindBuffer{
        [this](GLenum target, GLuint buffer)
        {
            // GL_ARRAY_BUFFER is compared with its own binding. Every other target is compared
            // with GL_ELEMENT_ARRAY_BUFFER_BINDING, which is part of the bound vertex array's
            // state.
            const GLenum binding = target == GL_ARRAY_BUFFER ? GL_ARRAY_BUFFER_BINDING : GL_ELEMENT_ARRAY_BUFFER_BINDING;
            found("glBindBuffer", static_cast<GLuint>(glInteger(binding)) == buffer);
        }};
    GlHook<epoxy_glBindFramebuffer> mBindFramebuffer{
        [this](GLenum target, GLuint framebuffer) { found("glBindFramebuffer", holdsFramebuffer(target, framebuffer)); }};
};

} // namespace kit
