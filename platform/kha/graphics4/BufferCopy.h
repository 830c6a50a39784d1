#pragma once

#include "kha/GlObject.h"
#include "kha/GpuDevice.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace kha::graphics4
{

// The GL state of the context buffers are made and filled in.
inline internal::GlState& bufferGlState()
{
    return GpuDevice::current("buffers need a GL context").glState();
}

// The CPU copy that a buffer's lock hands out. A static buffer is filled once, so its copy is dropped
// after the upload and read back from the GPU should it be locked again; a deleted buffer has nothing left.
template <typename T>
void restoreCopy(std::vector<T>& copy, const GlObject& buffer, size_t count, const char* what)
{
    if (copy.size() == count)
    {
        return;
    }
    if (!buffer)
    {
        throw lang::Error(lang::cat(what, " locked after its delete"));
    }
    copy.resize(count);
    bufferGlState().bindArrayBuffer(buffer.get());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(T)), copy.data());
}

template <typename T>
void dropCopy(std::vector<T>& copy)
{
    std::vector<T>().swap(copy);
}

} // namespace kha::graphics4
