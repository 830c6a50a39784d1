/*
 * Counts GL object names process-wide: each non-zero name gets a new serial and raises the live
 * totals, and reset lowers them. It deletes the name only while its context is still the live one,
 * then tells the device's state cache. Moves hand over name and serial and zero the source, so
 * each name is freed by one holder only.
 */
#include "kha/GlObject.h"

#include "kha/GpuDevice.h"

#include <epoxy/gl.h>

#include <utility>

namespace kha
{

GlObject::GlObject(Kind kind, uint32_t name) : mKind(kind), mName(name)
{
    // A zero name, from the default or a failed glGen or glCreate, is neither counted nor given a
    // serial.
    if (mName != 0)
    {
        mSerial = ++sLastSerial;
        ++sLive;
        ++sLiveByKind[static_cast<size_t>(mKind)];
    }
    if (GpuDevice::i)
    {
        // Kept so reset can tell whether this context still exists; 0, left when there is no
        // device, never counts as current.
        mContext = GpuDevice::i->contextId();
    }
}

GlObject::~GlObject()
{
    reset();
}

GlObject::GlObject(GlObject&& other) noexcept
    : mKind(other.mKind), mName(std::exchange(other.mName, 0)), mSerial(std::exchange(other.mSerial, 0)),
      mContext(other.mContext)
{
}

GlObject& GlObject::operator=(GlObject&& other) noexcept
{
    if (this != &other)
    {
        // The name already held is freed first, so assigning over a live object does not leak it.
        reset();
        mKind = other.mKind;
        mName = std::exchange(other.mName, 0);
        mSerial = std::exchange(other.mSerial, 0);
        mContext = other.mContext;
    }
    return *this;
}

GlObject GlObject::make(Kind kind)
{
    GLuint name = 0;
    switch (kind)
    {
    case Kind::Texture:
        glGenTextures(1, &name);
        break;
    case Kind::Buffer:
        glGenBuffers(1, &name);
        break;
    case Kind::VertexArray:
        glGenVertexArrays(1, &name);
        break;
    case Kind::Framebuffer:
        glGenFramebuffers(1, &name);
        break;
    case Kind::Renderbuffer:
        glGenRenderbuffers(1, &name);
        break;
    case Kind::Program:
        name = glCreateProgram();
        break;
    case Kind::Sampler:
        glGenSamplers(1, &name);
        break;
    case Kind::Shader:
        // Shaders need their stage; they are made with glCreateShader and wrapped directly.
        break;
    }
    // For Shader the name stays 0, so the result is an empty, uncounted object.
    return {kind, name};
}

void GlObject::reset()
{
    if (mName == 0)
    {
        return;
    }
    const GLuint name = std::exchange(mName, 0);
    mSerial = 0;
    // The counters drop even when the context is gone, so liveCount matches the objects still
    // held.
    --sLive;
    --sLiveByKind[static_cast<size_t>(mKind)];
    // The context took the object with it; only the holder's name is dropped.
    if (!GpuDevice::isCurrentContext(mContext))
    {
        return;
    }
    switch (mKind)
    {
    case Kind::Texture:
        glDeleteTextures(1, &name);
        break;
    case Kind::Buffer:
        glDeleteBuffers(1, &name);
        break;
    case Kind::VertexArray:
        glDeleteVertexArrays(1, &name);
        break;
    case Kind::Framebuffer:
        glDeleteFramebuffers(1, &name);
        break;
    case Kind::Renderbuffer:
        glDeleteRenderbuffers(1, &name);
        break;
    case Kind::Program:
        glDeleteProgram(name);
        break;
    case Kind::Shader:
        glDeleteShader(name);
        break;
    case Kind::Sampler:
        glDeleteSamplers(1, &name);
        break;
    }
    // A holder may keep the device's context alive after the device left i; its state is not used again.
    if (GpuDevice::i)
    {
        GpuDevice::i->glState().forgetObject(mKind, name);
    }
}

} // namespace kha
