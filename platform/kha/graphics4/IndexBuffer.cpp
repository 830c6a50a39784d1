/*
 * Keeps 32-bit indices in a GL buffer, with a CPU copy used for editing. Both constructors check
 * the count, upload through the array-buffer binding and set mMaxIndex. lock hands out the CPU
 * copy, and unlock uploads it whole, recomputes the largest index and, for static buffers, drops
 * the copy again. delete_ releases both the GL buffer and the copy.
 */
#include "kha/graphics4/IndexBuffer.h"

#include "kha/graphics4/BufferCopy.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <epoxy/gl.h>

namespace kha::graphics4
{

IndexBuffer::IndexBuffer(int32_t indexCount, Usage usage) : mIndexCount(indexCount), mUsage(usage)
{
    checkSize();
    mData.assign(static_cast<size_t>(indexCount), 0u);
    create(mData.data());
}

// A span longer than INT32_MAX gives a count of -1, so checkSize throws instead of the count
// wrapping. Only dynamic buffers keep mData here.
IndexBuffer::IndexBuffer(Usage usage, std::span<const uint32_t> indices)
    : mIndexCount(indices.size() <= static_cast<size_t>(INT32_MAX) ? static_cast<int32_t>(indices.size()) : -1),
      mUsage(usage)
{
    checkSize();
    create(indices.data());
    mMaxIndex = largest(indices);
    if (usage == Usage::DynamicUsage)
    {
        mData.assign(indices.begin(), indices.end());
    }
}

void IndexBuffer::checkSize() const
{
    // 1 << 28 is 268,435,456 indices, or 1 GiB of uint32_t, which also fits GLsizeiptr.
    constexpr int32_t kMaxIndices = 1 << 28;
    if (mIndexCount < 0 || mIndexCount > kMaxIndices)
    {
        throw lang::Error(lang::cat("Cannot create an index buffer of ", mIndexCount, " indices"));
    }
}

void IndexBuffer::create(const uint32_t* indices)
{
    mBuffer = GlObject::make(GlObject::Kind::Buffer);
    // Element buffers are bound to a vertex array at draw time; the array binding uploads the data here.
    bufferGlState().bindArrayBuffer(mBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(mIndexCount) * sizeof(uint32_t)), indices,
                 mUsage == Usage::StaticUsage ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
}

uint32_t IndexBuffer::largest(std::span<const uint32_t> indices)
{
    uint32_t largest = 0;
    for (const uint32_t index : indices)
    {
        // An empty span leaves the result at 0.
        largest = index > largest ? index : largest;
    }
    return largest;
}

std::span<uint32_t> IndexBuffer::lock()
{
    // Makes mData hold all mIndexCount entries again before exposing it, so a static buffer can be
    // edited after its copy was dropped.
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
    // Recomputed before the upload because draws compare it with the vertex count.
    mMaxIndex = largest(mData);
    bufferGlState().bindArrayBuffer(mBuffer.get());
    // The whole array is uploaded, whatever part was changed.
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
