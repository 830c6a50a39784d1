/*
 * Fingerprints the GL work of each frame so that two draw paths can be compared by what they put
 * on screen, not by how they do it. Constructing a DrawRecorder swaps libepoxy's dispatch pointers
 * for five entry points (buffer data and sub-data, indexed draws, clears and blits) with hooks.
 * Each hook folds a tagged record of the call, and of the GL state it depends on, into a running
 * FNV-1a hash, then calls the driver's own function. GL object names enter as ordinals in the
 * order first seen, programs as their shader sources and uniform values, and draws as the index
 * and vertex values they read. endFrame hands back the frame's hash, draw count and uploaded bytes
 * and starts the next frame; destroying the recorder puts libepoxy's pointers back, and only one
 * recorder may exist at a time because the hooks find it through a static pointer.
 */
#include "DrawRecorder.h"

#include "lang/Error.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

namespace bench
{

namespace
{

// What each record starts with, so that records of different kinds never hash alike.
enum class Tag : uint64_t
{
    Upload = 1,
    Allocation,
    Draw,
    Clear,
    Blit,
    Pixels
};

struct UniformShape
{
    // A type shapeOf does not list, such as a cube-map sampler, gets 0; addUniform then hashes
    // only its name, type and array size, and no values.
    int32_t components = 0; // 0: a type only its name and type stand for
    bool integer = false;
    bool sampler = false;
};

// The number of 32-bit values a uniform query returns for the type; matrices count every element,
// so GL_FLOAT_MAT3 gives 9. Booleans are read as integers, and a sampler reads as one integer, its
// texture unit.
UniformShape shapeOf(GLenum type)
{
    switch (type)
    {
    case GL_FLOAT:
        return {1};
    case GL_FLOAT_VEC2:
        return {2};
    case GL_FLOAT_VEC3:
        return {3};
    case GL_FLOAT_VEC4:
    case GL_FLOAT_MAT2:
        return {4};
    case GL_FLOAT_MAT2x3:
    case GL_FLOAT_MAT3x2:
        return {6};
    case GL_FLOAT_MAT2x4:
    case GL_FLOAT_MAT4x2:
        return {8};
    case GL_FLOAT_MAT3:
        return {9};
    case GL_FLOAT_MAT3x4:
    case GL_FLOAT_MAT4x3:
        return {12};
    case GL_FLOAT_MAT4:
        return {16};
    case GL_INT:
    case GL_BOOL:
        return {1, true};
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        return {2, true};
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        return {3, true};
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        return {4, true};
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
        return {1, true, true};
    default:
        return {};
    }
}

// Reads one integer of context state; the value stays 0 if the query writes nothing.
GLint integer(GLenum parameter)
{
    GLint value = 0;
    glGetIntegerv(parameter, &value);
    return value;
}

GLint parameterOfShader(GLuint shader, GLenum parameter)
{
    GLint value = 0;
    glGetShaderiv(shader, parameter, &value);
    return value;
}

GLint parameterOfAttribute(GLuint attribute, GLenum parameter)
{
    GLint value = 0;
    glGetVertexAttribiv(attribute, parameter, &value);
    return value;
}

// Bytes in one component of an attribute of that type; any type not listed counts as 4, which
// covers floats and 32-bit integers.
int64_t bytesOf(GLenum type)
{
    switch (type)
    {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT:
        return 2;
    case GL_DOUBLE:
        return 8;
    default:
        return 4;
    }
}

// Up to size bytes of a buffer from offset (fewer where the buffer ends), read through the copy-read binding so
// that no binding the draws use changes.
std::vector<uint8_t> bufferBytes(GLuint buffer, int64_t offset, int64_t size)
{
    // Name 0 means no buffer is bound, so there is nothing to read.
    if (buffer == 0)
    {
        return {};
    }
    const GLint previous = integer(GL_COPY_READ_BUFFER_BINDING);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    GLint64 bufferSize = 0;
    glGetBufferParameteri64v(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &bufferSize);
    // Clamping keeps the read inside the buffer: a 100-byte buffer read from offset 80 for 64
    // bytes gives 20 bytes, and an offset at or past the end gives none.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::clamp<int64_t>(bufferSize - offset, 0, size)));
    glGetBufferSubData(GL_COPY_READ_BUFFER, offset, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    // Restoring the copy-read binding leaves the context as the draw path set it, so recording
    // does not change what later calls see.
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
    return bytes;
}

// The query that reports the buffer bound to an upload's target; any other target gives 0, and its
// uploads then record no buffer name.
GLenum bindingOf(GLenum target)
{
    switch (target)
    {
    case GL_ARRAY_BUFFER:
        return GL_ARRAY_BUFFER_BINDING;
    case GL_ELEMENT_ARRAY_BUFFER:
        return GL_ELEMENT_ARRAY_BUFFER_BINDING;
    default:
        return 0;
    }
}

// The driver's own entry point, not libepoxy's dispatch (which the recorder replaces).
template <typename Function> Function driverFunction(const char* name)
{
    void* address = SDL_GL_GetProcAddress(name);
    if (address == nullptr)
    {
        // This throws before install replaces any pointer, so a missing function leaves libepoxy's
        // dispatch as it was.
        throw lang::Error(std::string("The GL driver does not give ") + name);
    }
    return reinterpret_cast<Function>(address);
}

} // namespace

// The five replacement functions and the pointers they need to reach libepoxy's and the driver's
// versions. Every hook reaches the recorder through DrawRecorder::sActive, records first and calls
// the driver last, so the state it queries is the state that call will run with.
struct Hooks
{
    using BufferData = decltype(epoxy_glBufferData);
    using BufferSubData = decltype(epoxy_glBufferSubData);
    using DrawElements = decltype(epoxy_glDrawElements);
    using Clear = decltype(epoxy_glClear);
    using BlitFramebuffer = decltype(epoxy_glBlitFramebuffer);

    // libepoxy's pointers before the hooks, and the driver's functions the hooks call.
    static inline std::array<void*, 5> sSaved{};
    static inline BufferData sBufferData = nullptr;
    static inline BufferSubData sBufferSubData = nullptr;
    static inline DrawElements sDrawElements = nullptr;
    static inline Clear sClear = nullptr;
    static inline BlitFramebuffer sBlitFramebuffer = nullptr;

    static void install()
    {
        // The saved pointers must be taken before the assignments below overwrite them, or
        // uninstall would put the hooks back.
        sSaved = {reinterpret_cast<void*>(epoxy_glBufferData), reinterpret_cast<void*>(epoxy_glBufferSubData),
                  reinterpret_cast<void*>(epoxy_glDrawElements), reinterpret_cast<void*>(epoxy_glClear),
                  reinterpret_cast<void*>(epoxy_glBlitFramebuffer)};
        // Hooks call these driver functions directly; calling through libepoxy's pointers would
        // land back in the hooks.
        sBufferData = driverFunction<BufferData>("glBufferData");
        sBufferSubData = driverFunction<BufferSubData>("glBufferSubData");
        sDrawElements = driverFunction<DrawElements>("glDrawElements");
        sClear = driverFunction<Clear>("glClear");
        sBlitFramebuffer = driverFunction<BlitFramebuffer>("glBlitFramebuffer");
        epoxy_glBufferData = bufferData;
        epoxy_glBufferSubData = bufferSubData;
        epoxy_glDrawElements = drawElements;
        epoxy_glClear = clear;
        epoxy_glBlitFramebuffer = blitFramebuffer;
    }

    static void uninstall()
    {
        epoxy_glBufferData = reinterpret_cast<BufferData>(sSaved[0]);
        epoxy_glBufferSubData = reinterpret_cast<BufferSubData>(sSaved[1]);
        epoxy_glDrawElements = reinterpret_cast<DrawElements>(sSaved[2]);
        epoxy_glClear = reinterpret_cast<Clear>(sSaved[3]);
        epoxy_glBlitFramebuffer = reinterpret_cast<BlitFramebuffer>(sSaved[4]);
    }

    static void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
    {
        DrawRecorder& recorder = *DrawRecorder::sActive;
        // A full allocation is an Allocation record with its usage, followed by an upload at
        // offset 0; null data records only the size and adds nothing to the uploaded bytes.
        recorder.mFrame.add(static_cast<uint64_t>(Tag::Allocation));
        recorder.mFrame.add(usage);
        recorder.addUpload(target, 0, size, data);
        sBufferData(target, size, data, usage);
    }

    static void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
    {
        DrawRecorder& recorder = *DrawRecorder::sActive;
        recorder.mFrame.add(static_cast<uint64_t>(Tag::Upload));
        recorder.addUpload(target, offset, size, data);
        sBufferSubData(target, offset, size, data);
    }

    static void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        DrawRecorder& recorder = *DrawRecorder::sActive;
        Hash& hash = recorder.mFrame;
        hash.add(static_cast<uint64_t>(Tag::Draw));
        hash.add(mode);
        hash.add(static_cast<uint64_t>(count));
        hash.add(type);
        // With an element buffer bound this value is a byte offset into it, the same offset
        // addVertexInput reads the indices from.
        hash.add(reinterpret_cast<uintptr_t>(indices));
        // The target framebuffer enters as an ordinal, so two paths that create their framebuffers
        // in the same order hash alike whatever names GL hands out.
        recorder.addName(DrawRecorder::Kind::Framebuffer, static_cast<uint32_t>(integer(GL_DRAW_FRAMEBUFFER_BINDING)));
        recorder.addIntegers(GL_VIEWPORT, 4);
        recorder.addProgram();
        recorder.addVertexInput(count, type, reinterpret_cast<uintptr_t>(indices));
        recorder.addRasterState();
        // Only draws are counted; clears and blits enter the hash but not the count.
        ++recorder.mDraws;
        sDrawElements(mode, count, type, indices);
    }

    static void clear(GLbitfield mask)
    {
        DrawRecorder& recorder = *DrawRecorder::sActive;
        recorder.mFrame.add(static_cast<uint64_t>(Tag::Clear));
        recorder.mFrame.add(mask);
        recorder.addName(DrawRecorder::Kind::Framebuffer, static_cast<uint32_t>(integer(GL_DRAW_FRAMEBUFFER_BINDING)));
        recorder.addScissor();
        // Each buffer's write mask and clear value enter only when the mask clears that buffer, so
        // settings that cannot affect this clear leave the hash alone.
        if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        {
            recorder.addIntegers(GL_COLOR_WRITEMASK, 4);
            recorder.addFloats(GL_COLOR_CLEAR_VALUE, 4);
        }
        if ((mask & GL_DEPTH_BUFFER_BIT) != 0)
        {
            recorder.addIntegers(GL_DEPTH_WRITEMASK, 1);
            recorder.addFloats(GL_DEPTH_CLEAR_VALUE, 1);
        }
        if ((mask & GL_STENCIL_BUFFER_BIT) != 0)
        {
            recorder.addIntegers(GL_STENCIL_WRITEMASK, 1);
            recorder.addIntegers(GL_STENCIL_CLEAR_VALUE, 1);
        }
        sClear(mask);
    }

    static void blitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter)
    {
        DrawRecorder& recorder = *DrawRecorder::sActive;
        Hash& hash = recorder.mFrame;
        hash.add(static_cast<uint64_t>(Tag::Blit));
        // The read framebuffer goes in before the draw framebuffer; in either place ordinal 0
        // stands for the default framebuffer.
        recorder.addName(DrawRecorder::Kind::Framebuffer, static_cast<uint32_t>(integer(GL_READ_FRAMEBUFFER_BINDING)));
        recorder.addName(DrawRecorder::Kind::Framebuffer, static_cast<uint32_t>(integer(GL_DRAW_FRAMEBUFFER_BINDING)));
        for (const GLint value : {srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1})
        {
            hash.add(static_cast<uint64_t>(value));
        }
        hash.add(mask);
        hash.add(filter);
        recorder.addScissor();
        sBlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
    }
};

// Set by the constructor and cleared by the destructor; the hooks dereference it unchecked, so
// they may only run while a recorder exists.
DrawRecorder* DrawRecorder::sActive = nullptr;

DrawRecorder::DrawRecorder()
{
    // A second recorder would overwrite sSaved with the first one's hooks, so it is refused before
    // anything is installed.
    if (sActive != nullptr)
    {
        throw lang::Error("Only one draw recorder at a time");
    }
    Hooks::install();
    sActive = this;
}

DrawRecorder::~DrawRecorder()
{
    // The pointers go back before sActive is cleared, so no hook is reached once the recorder is
    // gone.
    Hooks::uninstall();
    sActive = nullptr;
}

void DrawRecorder::addPixels(const std::vector<uint8_t>& pixels)
{
    mFrame.add(static_cast<uint64_t>(Tag::Pixels));
    // The length goes in before the bytes, so pixel runs of different sizes that share a prefix
    // hash differently.
    mFrame.add(pixels.size());
    mFrame.addBytes(pixels.data(), pixels.size());
}

DrawRecorder::FrameRecord DrawRecorder::endFrame()
{
    const FrameRecord record{mFrame.value(), mDraws, mUploadedBytes};
    // mOrdinals is not reset here, so an object keeps its ordinal from frame to frame for the
    // recorder's whole life.
    mFrame = Hash();
    mDraws = 0;
    mUploadedBytes = 0;
    return record;
}

void DrawRecorder::addName(Kind kind, uint32_t name)
{
    // Name 0 (nothing bound, or the default framebuffer) hashes as 0, which no ordinal takes
    // because ordinals start at 1.
    if (name == 0)
    {
        mFrame.add(0);
        return;
    }
    // A name seen for the first time takes the next ordinal. If texture 7 and then buffer 7 are
    // the first names seen, they get 1 and 2: the kind is part of the key, but the count is shared
    // across kinds.
    const auto found = mOrdinals.try_emplace({kind, name}, mOrdinals.size() + 1).first;
    mFrame.add(found->second);
}

void DrawRecorder::addIntegers(uint32_t parameter, int count)
{
    // Callers ask for at most 4 values, as many as this array holds.
    GLint values[4] = {};
    glGetIntegerv(parameter, values);
    for (int k = 0; k < count; ++k)
    {
        mFrame.add(static_cast<uint64_t>(values[k]));
    }
}

void DrawRecorder::addFloats(uint32_t parameter, int count)
{
    GLfloat values[4] = {};
    glGetFloatv(parameter, values);
    for (int k = 0; k < count; ++k)
    {
        // Floats enter by their bits, so 0.0 and -0.0 hash differently, while bit-identical values
        // always hash alike.
        mFrame.add(std::bit_cast<uint32_t>(values[k]));
    }
}

void DrawRecorder::addUpload(uint32_t target, int64_t offset, int64_t size, const void* data)
{
    const GLenum binding = bindingOf(target);
    mFrame.add(target);
    addName(Kind::Buffer, binding != 0 ? static_cast<uint32_t>(integer(binding)) : 0);
    mFrame.add(static_cast<uint64_t>(offset));
    mFrame.add(static_cast<uint64_t>(size));
    // Null data (an allocation without contents) or a zero size hashes no bytes and counts none.
    if (data != nullptr && size > 0)
    {
        mFrame.addBytes(data, static_cast<size_t>(size));
        mUploadedBytes += size;
    }
}

// The program's code, the location of each of its inputs and every uniform's value: a program stands for what it
// runs, not for its name.
void DrawRecorder::addProgram()
{
    const auto program = static_cast<GLuint>(integer(GL_CURRENT_PROGRAM));
    // Whether a program is bound enters first, so a draw without one never matches a draw with
    // one.
    mFrame.add(program != 0);
    if (program == 0)
    {
        return;
    }
    GLuint shaders[8] = {};
    GLsizei attached = 0;
    glGetAttachedShaders(program, 8, &attached, shaders);
    // Sources go in vertex stage first, then fragment, whatever order the shaders were attached
    // in; at most 8 attached shaders are looked at.
    for (const GLenum stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER})
    {
        for (GLsizei k = 0; k < attached; ++k)
        {
            if (parameterOfShader(shaders[k], GL_SHADER_TYPE) == static_cast<GLint>(stage))
            {
                // The reported length counts the terminating null, so the hashed bytes include it.
                std::string source(static_cast<size_t>(parameterOfShader(shaders[k], GL_SHADER_SOURCE_LENGTH)), '\0');
                glGetShaderSource(shaders[k], static_cast<GLsizei>(source.size()), nullptr, source.data());
                mFrame.addBytes(source.data(), source.size());
            }
        }
    }
    GLint inputs = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &inputs);
    for (GLint index = 0; index < inputs; ++index)
    {
        char name[256] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(index), sizeof(name), &length, &size, &type, name);
        // Each active attribute enters as its name, type and bound location, so the same shader
        // with its inputs at other locations hashes differently.
        mFrame.addBytes(name, static_cast<size_t>(length));
        mFrame.add(type);
        mFrame.add(static_cast<uint64_t>(glGetAttribLocation(program, name)));
    }
    GLint uniforms = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint index = 0; index < uniforms; ++index)
    {
        addUniform(program, static_cast<uint32_t>(index));
    }
}

// The uniform's name, type and value; a sampler's value is its unit, whose texture and sampling follow.
void DrawRecorder::addUniform(uint32_t program, uint32_t index)
{
    char name[256] = {};
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, index, sizeof(name), &length, &size, &type, name);
    mFrame.addBytes(name, static_cast<size_t>(length));
    mFrame.add(type);
    mFrame.add(static_cast<uint64_t>(size));
    const UniformShape shape = shapeOf(type);
    std::string base(name, static_cast<size_t>(length));
    // An array uniform is reported once, as its first element, e.g. uTint[0] with size 3; the base
    // name is kept so each element can be looked up as uTint[0], uTint[1] and uTint[2].
    if (size > 1 && base.ends_with("[0]"))
    {
        base.resize(base.size() - 3);
    }
    // A shape of 0 components skips this loop, leaving only the name, type and size in the hash.
    for (GLint element = 0; element < size && shape.components > 0; ++element)
    {
        const std::string elementName = size > 1 ? base + "[" + std::to_string(element) + "]" : base;
        const GLint location = glGetUniformLocation(program, elementName.c_str());
        if (location < 0)
        {
            continue; // in a uniform block
        }
        if (shape.integer)
        {
            // 16 values hold the largest shape, a 4 by 4 matrix.
            GLint values[16] = {};
            glGetUniformiv(program, location, values);
            for (int32_t k = 0; k < shape.components; ++k)
            {
                mFrame.add(static_cast<uint64_t>(values[k]));
            }
            if (shape.sampler)
            {
                // The sampler's value is its unit, and the texture and sampling bound to that unit
                // follow it.
                addTextureUnit(values[0]);
            }
        }
        else
        {
            GLfloat values[16] = {};
            glGetUniformfv(program, location, values);
            for (int32_t k = 0; k < shape.components; ++k)
            {
                mFrame.add(std::bit_cast<uint32_t>(values[k]));
            }
        }
    }
}

// The 2D texture bound to the unit and how it is sampled: by the unit's sampler object, else by the texture.
void DrawRecorder::addTextureUnit(int32_t unit)
{
    const GLint active = integer(GL_ACTIVE_TEXTURE);
    // The active unit is switched only to query that unit's bindings and is restored below, so the
    // draw runs with the unit it set.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    addName(Kind::Texture, static_cast<uint32_t>(integer(GL_TEXTURE_BINDING_2D)));
    const auto sampler = static_cast<GLuint>(integer(GL_SAMPLER_BINDING));
    for (const GLenum parameter : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
    {
        GLint value = 0;
        // A bound sampler object overrides the texture's own parameters, so only one of the two is
        // read.
        if (sampler != 0)
        {
            glGetSamplerParameteriv(sampler, parameter, &value);
        }
        else
        {
            glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        }
        mFrame.add(static_cast<uint64_t>(value));
    }
    glActiveTexture(static_cast<GLenum>(active));
}

// What the draw reads: its indices, and for each enabled attribute its format and the values of every vertex up to
// the highest index. Which buffers hold them and how they are laid out does not enter.
void DrawRecorder::addVertexInput(int32_t count, uint32_t type, uintptr_t offset)
{
    // Any type other than unsigned byte or unsigned short is taken as 4-byte indices.
    const size_t indexSize = type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : 4;
    // Indices come from the bound element buffer at the draw's offset; with none bound nothing is
    // read, vertices stays 0, and only attribute formats enter.
    const auto indices = bufferBytes(static_cast<GLuint>(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING)),
                                     static_cast<int64_t>(offset), static_cast<int64_t>(count) * indexSize);
    mFrame.addBytes(indices.data(), indices.size());
    int64_t vertices = 0;
    for (size_t at = 0; at + indexSize <= indices.size(); at += indexSize)
    {
        uint32_t index = 0;
        std::memcpy(&index, indices.data() + at, indexSize);
        // The highest index plus one bounds the vertices read: indices 0, 1, 2, 2, 1, 3 give 4.
        vertices = std::max<int64_t>(vertices, int64_t{index} + 1);
    }
    const GLint attributes = integer(GL_MAX_VERTEX_ATTRIBS);
    // Every attribute slot enters its enabled flag, so enabling an extra attribute changes the
    // hash even if the shader never reads it.
    for (GLint attribute = 0; attribute < attributes; ++attribute)
    {
        const auto at = static_cast<GLuint>(attribute);
        const GLint enabled = parameterOfAttribute(at, GL_VERTEX_ATTRIB_ARRAY_ENABLED);
        mFrame.add(static_cast<uint64_t>(enabled));
        if (enabled != 0)
        {
            addAttribute(at, vertices);
        }
    }
}

void DrawRecorder::addAttribute(uint32_t attribute, int64_t vertices)
{
    const GLint size = parameterOfAttribute(attribute, GL_VERTEX_ATTRIB_ARRAY_SIZE);
    const GLint type = parameterOfAttribute(attribute, GL_VERTEX_ATTRIB_ARRAY_TYPE);
    for (const GLint value : {size, type, parameterOfAttribute(attribute, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED),
                              parameterOfAttribute(attribute, GL_VERTEX_ATTRIB_ARRAY_INTEGER),
                              parameterOfAttribute(attribute, GL_VERTEX_ATTRIB_ARRAY_DIVISOR)})
    {
        mFrame.add(static_cast<uint64_t>(value));
    }
    // Example: two float components give 2 times 4 = 8 bytes; a stride of 0 means tightly packed,
    // so step then becomes 8 as well.
    const int64_t valueBytes = int64_t{size} * bytesOf(static_cast<GLenum>(type));
    const GLint stride = parameterOfAttribute(attribute, GL_VERTEX_ATTRIB_ARRAY_STRIDE);
    const int64_t step = stride != 0 ? stride : valueBytes;
    void* pointer = nullptr;
    glGetVertexAttribPointerv(attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    if (vertices == 0)
    {
        return;
    }
    // Enough bytes to reach the last vertex's value: for 4 vertices at stride 20 with 8-byte
    // values, 3 times 20 plus 8 = 68.
    const auto bytes =
        bufferBytes(static_cast<GLuint>(parameterOfAttribute(attribute, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)),
                    static_cast<int64_t>(reinterpret_cast<uintptr_t>(pointer)), (vertices - 1) * step + valueBytes);
    // Only each vertex's value bytes go in, not the bytes between them, so interleaved and
    // separate layouts of the same values hash alike; a buffer shorter than asked for ends the
    // loop at its last whole value.
    for (int64_t vertex = 0; (vertex * step) + valueBytes <= static_cast<int64_t>(bytes.size()); ++vertex)
    {
        mFrame.addBytes(bytes.data() + vertex * step, static_cast<size_t>(valueBytes));
    }
}

void DrawRecorder::addScissor()
{
    const GLboolean enabled = glIsEnabled(GL_SCISSOR_TEST);
    mFrame.add(enabled);
    // The box enters only when the test is on, since it has no effect otherwise.
    if (enabled == GL_TRUE)
    {
        addIntegers(GL_SCISSOR_BOX, 4);
    }
}

// Blending, scissor, depth, stencil, culling and the colour mask; the settings of a test that is off do not enter.
void DrawRecorder::addRasterState()
{
    // Hashes the switch and, only when it is on, each listed setting as one integer; it returns
    // the switch so the caller can add more.
    const auto addSwitch = [this](GLenum capability, std::initializer_list<GLenum> settings)
    {
        const bool enabled = glIsEnabled(capability) == GL_TRUE;
        mFrame.add(enabled);
        if (enabled)
        {
            for (const GLenum setting : settings)
            {
                addIntegers(setting, 1);
            }
        }
        return enabled;
    };
    if (addSwitch(GL_BLEND, {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA,
                             GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA}))
    {
        // The blend colour is four floats, so it cannot go through addSwitch's integer queries.
        addFloats(GL_BLEND_COLOR, 4);
    }
    addScissor();
    addSwitch(GL_DEPTH_TEST, {GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK});
    addSwitch(GL_STENCIL_TEST, {GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK, GL_STENCIL_FAIL,
                                GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS, GL_STENCIL_WRITEMASK});
    addSwitch(GL_CULL_FACE, {GL_CULL_FACE_MODE, GL_FRONT_FACE});
    // The colour mask applies whatever tests are on or off, so it always enters.
    addIntegers(GL_COLOR_WRITEMASK, 4);
}

} // namespace bench
