/*
 * Stores interleaved float vertices in a GL buffer, together with a vertex array that describes
 * them. create gives each structure element a float attribute at location k, matching the order in
 * which PipelineState::compile binds inputs. lock restores the CPU copy, records a vertex range
 * and returns that slice. unlock uploads only the recorded range and drops the copy of a static
 * buffer.
 */
#include "kha/graphics4/VertexBuffer.h"

#include "kha/graphics4/BufferCopy.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace kha::graphics4
{

namespace
{

// ReadableUsage is given GL_DYNAMIC_DRAW like dynamic buffers.
GLenum glUsageOf(Usage usage)
{
    return usage == Usage::StaticUsage ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
}

} // namespace

VertexBuffer::VertexBuffer(int32_t vertexCount, const VertexStructure& structure, Usage usage)
    : mVertexCount(vertexCount), mStructure(structure), mUsage(usage)
{
    checkSize();
    // For example, 4 vertices of 5 floats start as 20 zeros.
    mData.assign(static_cast<size_t>(vertexCount) * static_cast<size_t>(structure.floatCount()), 0.0f);
    // Until a lock says otherwise, unlock uploads everything.
    mLockCount = vertexCount;
    create(mData.data());
}

// A float count of 0, or a span that is not a whole number of vertices, leaves the count at -1 so
// checkSize throws. For example, 10 floats with 3 floats a vertex is rejected.
VertexBuffer::VertexBuffer(const VertexStructure& structure, Usage usage, std::span<const float> vertices)
    : mVertexCount(-1), mStructure(structure), mUsage(usage)
{
    const int32_t floats = structure.floatCount();
    if (floats > 0 && vertices.size() % static_cast<size_t>(floats) == 0 &&
        vertices.size() / static_cast<size_t>(floats) <= static_cast<size_t>(INT32_MAX))
    {
        mVertexCount = static_cast<int32_t>(vertices.size() / static_cast<size_t>(floats));
    }
    checkSize();
    create(vertices.data());
    // Static and readable buffers start with no CPU copy, so their first lock must restore it.
    if (usage == Usage::DynamicUsage)
    {
        mData.assign(vertices.begin(), vertices.end());
        mLockCount = mVertexCount;
    }
}

void VertexBuffer::checkSize() const
{
    // A sane limit keeps a bad count from asking for gigabytes.
    constexpr int64_t kMaxFloats = int64_t{1} << 28;
    // 1 << 28 floats is 1 GiB. The product is taken in int64_t so a large count cannot overflow.
    if (mVertexCount < 0 || mStructure.floatCount() <= 0 ||
        int64_t{mVertexCount} * mStructure.floatCount() > kMaxFloats)
    {
        throw lang::Error(lang::cat("Cannot create a vertex buffer of ", mVertexCount, " vertices of ",
                                    mStructure.floatCount(), " floats"));
    }
}

void VertexBuffer::create(const float* vertices)
{
    mBuffer = GlObject::make(GlObject::Kind::Buffer);
    mVertexArray = GlObject::make(GlObject::Kind::VertexArray);
    internal::GlState& state = bufferGlState();
    // The vertex array is bound first, so the attribute pointers below are recorded in it,
    // together with the array buffer bound at that moment.
    state.bindVertexArray(mVertexArray.get());
    state.bindArrayBuffer(mBuffer.get());
    const GLsizei stride = mStructure.byteSize();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertexCount) * stride, vertices, glUsageOf(mUsage));
    size_t offset = 0;
    for (size_t k = 0; k < mStructure.elements.size(); ++k)
    {
        const GLint floats = VertexStructure::floatsOf(mStructure.elements[k].data);
        glEnableVertexAttribArray(static_cast<GLuint>(k));
        glVertexAttribPointer(static_cast<GLuint>(k), floats, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        // The attributes are packed in element order: a float3 then a float2 sit at byte offsets 0
        // and 12.
        offset += static_cast<size_t>(floats) * sizeof(float);
    }
}

std::span<float> VertexBuffer::lock(int32_t start, int32_t count)
{
    if (count < 0)
    {
        // A negative count means up to the end: 100 vertices locked from 40 gives 60.
        count = mVertexCount - start;
    }
    // Comparing count with mVertexCount - start avoids the overflow that start + count could
    // cause.
    if (start < 0 || count < 0 || start > mVertexCount || count > mVertexCount - start)
    {
        throw lang::Error(lang::cat("Vertex buffer lock of ", count, " vertices from ", start, " is outside its ",
                                    mVertexCount, " vertices"));
    }
    const size_t floats = static_cast<size_t>(mStructure.floatCount());
    restoreCopy(mData, mBuffer, static_cast<size_t>(mVertexCount) * floats, "Vertex buffer");
    mLockStart = start;
    mLockCount = count;
    // With 5 floats a vertex, lock(40, 60) returns floats 200 to 499.
    return std::span<float>(mData).subspan(static_cast<size_t>(start) * floats, static_cast<size_t>(count) * floats);
}

void VertexBuffer::unlock(int32_t count)
{
    // Nothing is locked once a static buffer's copy has gone.
    if (!mBuffer || mData.size() != static_cast<size_t>(mVertexCount) * static_cast<size_t>(mStructure.floatCount()))
    {
        return;
    }
    // A negative count, or one larger than the locked count, uploads the whole locked range.
    // lock(40, 60) followed by unlock(10) uploads vertices 40 to 49.
    if (count < 0 || count > mLockCount)
    {
        count = mLockCount;
    }
    const size_t bytesPerVertex = static_cast<size_t>(mStructure.byteSize());
    bufferGlState().bindArrayBuffer(mBuffer.get());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(static_cast<size_t>(mLockStart) * bytesPerVertex),
                    static_cast<GLsizeiptr>(static_cast<size_t>(count) * bytesPerVertex),
                    mData.data() + static_cast<size_t>(mLockStart) * static_cast<size_t>(mStructure.floatCount()));
    if (mUsage == Usage::StaticUsage)
    {
        dropCopy(mData);
    }
}

void VertexBuffer::delete_()
{
    // The vertex array goes first, while the buffer its attributes point to still exists.
    mVertexArray.reset();
    mBuffer.reset();
    dropCopy(mData);
}

} // namespace kha::graphics4
