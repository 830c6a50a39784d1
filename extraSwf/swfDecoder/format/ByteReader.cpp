/*
 * Implements the byte-level reads of ByteReader: each read aligns to a whole byte, checks the
 * bytes left through require, then reads little-endian values and advances mPosition; failures
 * throw lang::Error prefixed with the reader's context.
 */
#include "extraSwf/swfDecoder/format/ByteReader.h"

#include "lang/Error.h"

#include <utility>

namespace extraSwf::swfDecoder::format
{

ByteReader::ByteReader(std::span<const uint8_t> bytes, std::string context)
    : mBytes(bytes), mContext(std::move(context))
{
}

void ByteReader::fail(const std::string& message) const
{
    throw lang::Error(mContext + ": " + message);
}

void ByteReader::require(std::size_t count)
{
    if (count > remaining())
    {
        failShort(count);
    }
}

void ByteReader::failShort(std::size_t count) const
{
    // Example: a u32 asked for at byte 10 of 12 reports that it needs 4 bytes and 2 are left.
    fail("unexpected end of data at byte " + std::to_string(mPosition) + " (needs " + std::to_string(count) +
         " bytes, " + std::to_string(remaining()) + " left)");
}

uint8_t ByteReader::u8()
{
    align();
    require(1);
    return mBytes[mPosition++];
}

uint16_t ByteReader::u16()
{
    align();
    require(2);
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    const uint16_t value = static_cast<uint16_t>(mBytes[mPosition] | (mBytes[mPosition + 1] << 8));
    mPosition += 2;
    return value;
}

uint32_t ByteReader::u32()
{
    align();
    require(4);
    uint32_t value = 0;
    // Goes from the highest byte down, so the first byte ends up lowest.
    for (int32_t i = 3; i >= 0; --i)
    {
        value = (value << 8) | mBytes[mPosition + static_cast<std::size_t>(i)];
    }
    mPosition += 4;
    return value;
}

int16_t ByteReader::s16()
{
    return static_cast<int16_t>(u16());
}

double ByteReader::fixed8()
{
    // Example: raw 0x0180 gives 384 / 256 = 1.5; 0xFF80 is -128 and gives -0.5.
    return s16() / 256.0;
}

double ByteReader::fixed16()
{
    // The cast reads the top bit as the sign: 0xFFFF0000 gives -65536 / 65536 = -1.0.
    return static_cast<int32_t>(u32()) / 65536.0;
}

ImportString ByteReader::string()
{
    align();
    // The search stops at the end of the span, so a string without its zero ends in fail, which
    // never returns.
    for (std::size_t end = mPosition; end < mBytes.size(); ++end)
    {
        if (mBytes[end] == 0)
        {
            ImportString text(reinterpret_cast<const char*>(mBytes.data() + mPosition), end - mPosition);
            mPosition = end + 1;
            return text;
        }
    }
    fail("string at byte " + std::to_string(mPosition) + " has no terminating zero");
}

std::span<const uint8_t> ByteReader::bytes(std::size_t count)
{
    align();
    require(count);
    // A view into the same bytes, not a copy.
    auto span = mBytes.subspan(mPosition, count);
    mPosition += count;
    return span;
}

void ByteReader::skip(std::size_t count)
{
    bytes(count);
}

ByteReader ByteReader::sub(std::size_t count, std::string context)
{
    return ByteReader(bytes(count), std::move(context));
}

void ByteReader::failBitField(int32_t bits) const
{
    fail("bit field of " + std::to_string(bits) + " bits");
}

double ByteReader::fb(int32_t bits)
{
    return sb(bits) / 65536.0;
}

void ByteReader::align()
{
    mBitsLeft = 0;
}

} // namespace extraSwf::swfDecoder::format
