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
    // The errors out of line, so that the reads they guard need no stack frame.
    [[noreturn]] void failShort(std::size_t count) const;
    [[noreturn]] void failBitField(int32_t bits) const;

    std::span<const uint8_t> mBytes;
    std::string mContext;
    std::size_t mPosition = 0;
    uint32_t mBitBuffer = 0;
    int32_t mBitsLeft = 0;
};

// The bit fields are most of a shape's records, so their reads are inline.
inline uint32_t ByteReader::ub(int32_t bits)
{
    if (bits < 0 || bits > 32)
    {
        failBitField(bits);
    }
    // The low mBitsLeft bits of the current byte, then the whole bytes the field still needs (at most four).
    uint64_t window = mBitBuffer & ((1u << mBitsLeft) - 1u);
    const int32_t missingBits = bits - mBitsLeft;
    if (missingBits > 0)
    {
        const auto count = static_cast<std::size_t>((missingBits + 7) / 8);
        if (count > remaining())
        {
            // A field that the data cuts fails at the end of the data, as reading it byte by byte would.
            mPosition = mBytes.size();
            mBitsLeft = 0;
            failShort(1);
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            window = (window << 8) | mBytes[mPosition + i];
        }
        mPosition += count;
        mBitBuffer = mBytes[mPosition - 1];
        mBitsLeft += static_cast<int32_t>(8 * count);
    }
    mBitsLeft -= bits;
    return static_cast<uint32_t>((window >> mBitsLeft) & ((uint64_t{1} << bits) - 1u));
}

inline int32_t ByteReader::sb(int32_t bits)
{
    const uint32_t raw = ub(bits);
    if (bits == 0)
    {
        return 0;
    }
    // The field's top bit moved to bit 31 and shifted back arithmetically, which extends its sign.
    const int32_t unused = 32 - bits;
    return static_cast<int32_t>(raw << unused) >> unused;
}

} // namespace extraSwf::swfDecoder::format
