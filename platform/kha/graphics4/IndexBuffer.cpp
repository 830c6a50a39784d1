#include "kha/graphics4/IndexBuffer.h"

#include "kha/graphics4/BufferCopy.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <epoxy/gl.h>

namespace kha::graphics4
{

IndexBuffer::IndexBuffer(int32_t indexCount, Usage usage) : mIndexCount(indexCount), mUsage(usage)
{
    constexpr int32_t kMaxIndices = 1 << 28;
    if (indexCount < 0 || indexCount > kMaxIndices)
    {
        throw lang::Error(lang::cat("Cannot create an index buffer of ", indexCount, " indices"));
    }
    mData.assign(static_cast<size_t>(indexCount), 0u);
    mBuffer = GlObject::make(GlObject::Kind::Buffer);
    // Element buffers are bound to a vertex array at draw time; the array binding uploads the data here.
    bufferGlState().bindArrayBuffer(mBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mData.size() * sizeof(uint32_t)), mData.data(),
                 usage == Usage::StaticUsage ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
}

std::span<uint32_t> IndexBuffer::lock()
{
    restoreCopy(mData, mBuffer, static_cast<size_t>(mIndexCount), "Index buffer");
    return mData;
}

void IndexBuffer::unlock()
{
    // Nothing is locked once a static buffer's copy has gone.
    if (!mBuffer || mData.size() != static_cast<size_t>(mIndexCount))
    {
        return;
    }
    mMaxIndex = 0;
    for (uint32_t index : mData)
    {
        mMaxIndex = index > mMaxIndex ? index : mMaxIndex;
    }
    bufferGlState().bindArrayBuffer(mBuffer.get());
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(mData.size() * sizeof(uint32_t)), mData.data());
    if (mUsage == Usage::StaticUsage)
    {
        dropCopy(mData);
    }
}

void IndexBuffer::delete_()
{
    mBuffer.reset();
    dropCopy(mData);
}

} // namespace kha::graphics4
