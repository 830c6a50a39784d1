/*
 * Builds a byte vector from whole-byte little-endian values and from bit fields packed most
 * significant bit first. Every byte writer funnels through u8, which refuses to run while a bit
 * field is partly filled. A caller must therefore call align() between bit fields and byte fields.
 * ub shifts bits into mBitBuffer and flushes each completed byte to mBytes. sb and fb reduce to ub
 * after range checks. take() pads the last partial byte and moves the bytes out.
 */
#include "authoring/BitWriter.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <cmath>
#include <limits>

namespace authoring
{

void BitWriter::byteAligned()
{
    if (mBitCount != 0)
    {
        // Without this check, a byte would land before bits written earlier but not yet flushed,
        // and the field order would scramble.
        throw lang::Error("bit writer: byte value written inside an unfinished bit field");
    }
}

void BitWriter::u8(uint32_t value)
{
    byteAligned();
    if (value > 0xFF)
    {
        throw lang::Error(lang::cat("bit writer: ", value, " does not fit in 8 bits"));
    }
    mBytes.push_back(static_cast<uint8_t>(value));
}

void BitWriter::u16(uint32_t value)
{
    if (value > 0xFFFF)
    {
        throw lang::Error(lang::cat("bit writer: ", value, " does not fit in 16 bits"));
    }
    // Low byte first gives little-endian order: 0x1E00 becomes 00 1E. Each u8 call repeats the
    // alignment check.
    u8(value & 0xFF);
    u8(value >> 8);
}

void BitWriter::u32(uint64_t value)
{
    if (value > 0xFFFFFFFFull)
    {
        throw lang::Error("bit writer: value does not fit in 32 bits");
    }
    u16(static_cast<uint32_t>(value & 0xFFFF));
    u16(static_cast<uint32_t>(value >> 16));
}

void BitWriter::s16(int32_t value)
{
    if (value < -32768 || value > 32767)
    {
        throw lang::Error(lang::cat("bit writer: ", value, " does not fit in a signed 16-bit field"));
    }
    u16(static_cast<uint32_t>(value) & 0xFFFF);
}

void BitWriter::string(std::string_view text)
{
    for (char c : text)
    {
        if (c == '\0')
        {
            throw lang::Error("bit writer: string holds a NUL character");
        }
        u8(static_cast<uint8_t>(c));
    }
    u8(0);
}

void BitWriter::bytes(const std::vector<uint8_t>& data)
{
    byteAligned();
    mBytes.insert(mBytes.end(), data.begin(), data.end());
}

void BitWriter::ub(uint32_t value, int32_t bits)
{
    // The shift runs in 64 bits. At 32 bits every uint32 value fits, so the shift test is skipped.
    if (bits < 0 || bits > 32 || (bits < 32 && (static_cast<uint64_t>(value) >> bits) != 0))
    {
        throw lang::Error(lang::cat("bit writer: ", value, " does not fit in ", bits, " unsigned bits"));
    }
    for (int32_t i = bits - 1; i >= 0; --i)
    {
        // Each bit enters at the bottom of the buffer, so the first bit written ends up as the
        // byte's top bit once eight bits have been collected.
        mBitBuffer = (mBitBuffer << 1) | ((value >> i) & 1u);
        if (++mBitCount == 8)
        {
            mBytes.push_back(static_cast<uint8_t>(mBitBuffer));
            mBitBuffer = 0;
            mBitCount = 0;
        }
    }
}

void BitWriter::sb(int32_t value, int32_t bits)
{
    if (bits < 0 || bits > 32 || sbits(value) > bits)
    {
        throw lang::Error(lang::cat("bit writer: ", value, " does not fit in ", bits, " signed bits"));
    }
    // Masking drops the sign extension above the field so that ub's width test passes. For
    // example, -2 in 3 bits becomes 0xFFFFFFFE & 7 = 6, which is 110.
    uint32_t raw = static_cast<uint32_t>(value);
    if (bits < 32)
    {
        raw &= (1u << bits) - 1u;
    }
    ub(raw, bits);
}

void BitWriter::fb(double value, int32_t bits)
{
    sb(fixed(value), bits);
}

void BitWriter::align()
{
    if (mBitCount > 0)
    {
        ub(0, 8 - mBitCount);
    }
}

int32_t BitWriter::sbits(int32_t value)
{
    if (value == 0)
    {
        return 0;
    }
    // For negative values, ~value has as many magnitude bits as the value needs. bits starts at 1
    // to count the sign bit.
    int64_t v = value < 0 ? ~static_cast<int64_t>(value) : value;
    int32_t bits = 1;
    while (v != 0)
    {
        v >>= 1;
        ++bits;
    }
    return bits;
}

int32_t BitWriter::ubits(uint32_t value)
{
    int32_t bits = 0;
    while (value != 0)
    {
        value >>= 1;
        ++bits;
    }
    return bits;
}

int32_t BitWriter::fixed(double value)
{
    // 16.16 means scaling by 65536, so -0.5 becomes -32768. A NaN fails both comparisons and is
    // refused.
    double scaled = std::round(value * 65536.0);
    if (!(scaled >= std::numeric_limits<int32_t>::min() && scaled <= std::numeric_limits<int32_t>::max()))
    {
        throw lang::Error(lang::cat("bit writer: ", value, " is out of the 16.16 range"));
    }
    return static_cast<int32_t>(scaled);
}

const std::vector<uint8_t>& BitWriter::data() const
{
    return mBytes;
}

// Pads first, so a trailing field of fewer than 8 bits is not lost. data() does not include such
// pending bits.
std::vector<uint8_t> BitWriter::take()
{
    align();
    return std::move(mBytes);
}

} // namespace authoring
