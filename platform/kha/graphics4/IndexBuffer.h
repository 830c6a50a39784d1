#pragma once

#include "kha/GlObject.h"
#include "kha/graphics4/Usage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kha::graphics4
{

// 32-bit vertex indices, three a triangle, written on the CPU and uploaded on unlock. As with vertex
// buffers, a static buffer drops its CPU copy after the upload and a later lock reads it back.
class IndexBuffer
{
public:
    // indexCount zeros.
    IndexBuffer(int32_t indexCount, Usage usage);
    // The given indices, uploaded at once: no zeros go first, and a static buffer holds no CPU copy from the start.
    IndexBuffer(Usage usage, std::span<const uint32_t> indices);
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    // The whole array, written in place and valid until unlock; a lock after delete_ is an error.
    std::span<uint32_t> lock();
    void unlock();
    // Frees the GL buffer and the CPU copy.
    void delete_();

    int32_t count() const { return mIndexCount; }
    // Bytes of the CPU copy held now.
    size_t cpuBytes() const { return mData.size() * sizeof(uint32_t); }
    // The largest index of the last upload (draws check it against the vertex count).
    uint32_t maxIndex() const { return mMaxIndex; }
    uint32_t buffer() const { return mBuffer.get(); }
    const GlObject& glBuffer() const { return mBuffer; }

private:
    void checkSize() const;
    // Makes the GL buffer with the indices (mIndexCount of them).
    void create(const uint32_t* indices);
    static uint32_t largest(std::span<const uint32_t> indices);

    int32_t mIndexCount;
    Usage mUsage;
    std::vector<uint32_t> mData;
    uint32_t mMaxIndex = 0;
    GlObject mBuffer;
};

} // namespace kha::graphics4
