#pragma once

#include "kha/GlObject.h"
#include "kha/graphics4/Usage.h"
#include "kha/graphics4/VertexStructure.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kha::graphics4
{

// Vertices of one structure, kept as floats on the CPU and uploaded on unlock. Each buffer has its own
// vertex array object whose attribute i is element i of the structure (pipelines bind their shader inputs
// to the same locations by name).
class VertexBuffer
{
public:
    VertexBuffer(int32_t vertexCount, const VertexStructure& structure, Usage usage);
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // The floats of vertices start to start + count (all by default), written in place. The data stays valid
    // until the buffer is deleted. A range outside the buffer is an error.
    std::span<float> lock(int32_t start = 0, int32_t count = -1);
    // Uploads what was locked (or the first count vertices of it).
    void unlock(int32_t count = -1);
    // Frees the GL objects; the buffer is not used afterwards.
    void delete_();

    int32_t count() const { return mVertexCount; }
    int32_t stride() const { return mStructure.byteSize(); }
    const VertexStructure& structure() const { return mStructure; }
    Usage usage() const { return mUsage; }
    uint32_t vertexArray() const { return mVertexArray.get(); }

private:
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
