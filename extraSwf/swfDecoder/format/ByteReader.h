#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace extraSwf::swfDecoder::format
{

// Bounds-checked reader over bytes from outside (little-endian, with SWF bit fields). Every read checks
// the bytes left first and raises a lang::Error naming the reader's context; nothing reads past the end.
// Byte reads start at the next whole byte after bit reads, as the SWF format's structures require.
class ByteReader
{
public:
    ByteReader(std::span<const uint8_t> bytes, std::string context);

    std::size_t position() const { return mPosition; }
    std::size_t remaining() const { return mBytes.size() - mPosition; }
    bool atEnd() const { return remaining() == 0; }
    const std::string& context() const { return mContext; }

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t s16();
    // Signed 8.8 and 16.16 fixed point.
    double fixed8();
    double fixed16();
    // A null-terminated string; the terminator must lie inside the data.
    ImportString string();
    std::span<const uint8_t> bytes(std::size_t count);
    void skip(std::size_t count);
    // Takes the next count bytes as a reader of their own, with a new context for its errors.
    ByteReader sub(std::size_t count, std::string context);

    // Unsigned, signed and 16.16 fixed-point bit fields of up to 32 bits.
    uint32_t ub(int32_t bits);
    int32_t sb(int32_t bits);
    double fb(int32_t bits);
    // Drops the rest of a partly read byte.
    void align();

    // Raises the reader's error unless count more bytes are left.
    void require(std::size_t count);
    [[noreturn]] void fail(const std::string& message) const;

private:
    std::span<const uint8_t> mBytes;
    std::string mContext;
    std::size_t mPosition = 0;
    uint32_t mBitBuffer = 0;
    int32_t mBitsLeft = 0;
};

} // namespace extraSwf::swfDecoder::format
