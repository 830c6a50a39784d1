#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace authoring
{

// Little-endian byte writer with SWF bit packing (most significant bit first). Every value is checked
// against the width it is written in; a value that does not fit raises a lang::Error instead of being cut.
class BitWriter
{
public:
    void u8(uint32_t value);
    void u16(uint32_t value);
    void u32(uint64_t value);
    void s16(int32_t value);
    // NUL-terminated string; an embedded NUL is an error.
    void string(std::string_view text);
    void bytes(const std::vector<uint8_t>& data);

    // Unsigned and signed bit fields of 'bits' bits (0 to 32).
    void ub(uint32_t value, int32_t bits);
    void sb(int32_t value, int32_t bits);
    // 16.16 fixed point field of 'bits' bits.
    void fb(double value, int32_t bits);
    // Pads the bit field in progress to a whole byte with zero bits.
    void align();

    // Smallest widths that hold the values: SB fields need a sign bit, so 0 needs 0 bits and -1 needs 1.
    static int32_t sbits(int32_t value);
    static int32_t ubits(uint32_t value);
    static int32_t fixed(double value);

    const std::vector<uint8_t>& data() const;
    std::vector<uint8_t> take();

private:
    void byteAligned();
    std::vector<uint8_t> mBytes;
    uint32_t mBitBuffer = 0;
    int32_t mBitCount = 0;
};

} // namespace authoring
