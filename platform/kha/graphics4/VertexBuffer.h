#pragma once

#include "kha/GlObject.h"
#include "kha/graphics4/Usage.h"
#include "kha/graphics4/VertexStructure.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kha::graphics4
{

// Vertices of one structure, written as floats on the CPU and uploaded on unlock. A dynamic buffer keeps
// its CPU copy for the next lock; a static one, filled once, drops it after the upload (a later lock reads
// the vertices back from the GPU). Each buffer has its own vertex array object whose attribute i is element
// i of the structure (pipelines bind their shader inputs to the same locations by name).
class VertexBuffer
{
public:
    // vertexCount vertices of zeros.
    VertexBuffer(int32_t vertexCount, const VertexStructure& structure, Usage usage);
    // The given floats, whole vertices of the structure, uploaded at once: no zeros go first, and a static
    // buffer holds no CPU copy from the start. Floats that make no whole vertex are an error.
    VertexBuffer(const VertexStructure& structure, Usage usage, std::span<const float> vertices);
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // The floats of vertices start to start + count (all by default), written in place and valid until
    // unlock. A range outside the buffer, or a lock after delete_, is an error.
    std::span<float> lock(int32_t start = 0, int32_t count = -1);
    // Uploads what was locked (or the first count vertices of it).
    void unlock(int32_t count = -1);
    // Frees the GL objects and the CPU copy; the buffer is not used afterwards.
    void delete_();

    int32_t count() const { return mVertexCount; }
    // Bytes of the CPU copy held now.
    size_t cpuBytes() const { return mData.size() * sizeof(float); }
    int32_t stride() const { return mStructure.byteSize(); }
    const VertexStructure& structure() const { return mStructure; }
    Usage usage() const { return mUsage; }
    uint32_t vertexArray() const { return mVertexArray.get(); }

private:
    void checkSize() const;
    // Makes the GL buffer with the vertices (mVertexCount of them) and the vertex array that reads it.
    void create(const float* vertices);

    int32_t mVertexCount;
    VertexStructure mStructure;
    Usage mUsage;
    std::vector<float> mData;
    int32_t mLockStart = 0;
    int32_t mLockCount = 0;
    GlObject mBuffer;
    GlObject mVertexArray;
};

} // namespace kha::graphics4
