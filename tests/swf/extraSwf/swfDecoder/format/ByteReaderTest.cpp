/*
 * Checks ByteReader's bit-field reads against hand-worked bytes: unsigned and signed fields of 0
 * to 32 bits, taken most significant bit first and across byte boundaries, and the byte position
 * they leave. A whole-byte read after a bit read skips the rest of the partly read byte. Reads the
 * data cannot satisfy, and widths outside 0 to 32, must fail with a message that begins with the
 * reader's label, and the position must not move past the data.
 */
#include "extraSwf/swfDecoder/format/ByteReader.h"

#include "kit/Errors.h"
#include "swf/SwfBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace extraSwf::swfDecoder::format
{
namespace
{

using swftest::Bytes;

// One bit field read: its width, whether it is signed, and the value it must give.
struct Field
{
    int32_t bits;
    bool isSigned;
    // Wide enough to hold both a full 32-bit unsigned field and a negative signed one.
    int64_t value;
};

TEST(ByteReader, BitFieldsSpanBytesAndExtendTheirSign)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::vector<Field> fields;
        // The byte position after the fields.
        std::size_t position;
    };
    // Worked first case: 0xB3 0x5C is 10110011 01011100, so 3 bits 101 give 5, the next 7 bits
    // 1001101 give 77 and the last 6 bits 011100 give 28. A partly read byte counts as consumed,
    // so one bit taken from 0x80 leaves position 1.
    const std::vector<Case> cases = {
        {"inside and across bytes", {0xB3, 0x5C}, {{3, false, 5}, {7, false, 77}, {6, false, 28}}, 2},
        {"32 bits from the middle of a byte",
         {0xAB, 0xCD, 0xEF, 0x01, 0x23},
         {{4, false, 0xA}, {32, false, 0xBCDEF012}, {4, false, 3}},
         5},
        {"zero bits read nothing", {0x80}, {{0, false, 0}, {0, true, 0}, {1, false, 1}}, 1},
        {"signs of 1, 7 and 32 bits",
         {0xFF, 0x80, 0x00, 0x00, 0x00},
         {{1, true, -1}, {7, true, -1}, {32, true, INT32_MIN}},
         5},
        {"a positive 31-bit field and a negative 17-bit one",
         {0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00},
         {{31, true, 0x3FFFFFFF}, {17, true, -65536}},
         6},
    };
    // In the sign cases, one set bit reads as -1 and so do seven set bits, and 0x80000000 is
    // INT32_MIN. In the last case, 0x7F FF FF FF opens with a 0 and 30 ones, which is 0x3FFFFFFF;
    // its last set bit and 16 zero bits make a 17-bit field with the sign set, -65536.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteReader in(c.bytes, "bits");
        for (const Field& field : c.fields)
        {
            // Widened to int64 so that sb and ub results compare against the same expected value.
            const int64_t value = field.isSigned ? int64_t{in.sb(field.bits)} : int64_t{in.ub(field.bits)};
            EXPECT_EQ(value, field.value) << field.bits << " bits";
        }
        EXPECT_EQ(in.position(), c.position);
    }

    // A byte read starts at the next whole byte.
    const Bytes mixed = {0xC0, 0x42};
    ByteReader in(mixed, "bits");
    // 0xC0 starts with 11, so two bits give 3; the u8 then passes over the six bits left in that
    // byte.
    EXPECT_EQ(in.ub(2), 3u);
    EXPECT_EQ(in.u8(), 0x42);
    EXPECT_TRUE(in.atEnd());
}

TEST(ByteReader, AFieldTheDataCutsOrOfABadWidthIsAnError)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::vector<int32_t> widths;
        std::string error;
    };
    // In "the last bits", 4 + 16 = 20 bits are asked of 16, so the failure comes when the third
    // byte is wanted, at byte 2. Every shortage here is reported as 1 byte needed at the offset
    // where the data ended.
    const std::vector<Case> cases = {
        {"no bytes", {}, {1}, "bits: unexpected end of data at byte 0 (needs 1 bytes, 0 left)"},
        {"the last bits of the data",
         {0xFF, 0xFF},
         {4, 16},
         "bits: unexpected end of data at byte 2 (needs 1 bytes, 0 left)"},
        {"32 bits of three bytes",
         {0xFF, 0xFF, 0xFF},
         {32},
         "bits: unexpected end of data at byte 3 (needs 1 bytes, 0 left)"},
        {"33 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {33}, "bits: bit field of 33 bits"},
        {"a negative width", {0xFF}, {-1}, "bits: bit field of -1 bits"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteReader in(c.bytes, "bits");
        EXPECT_EQ(kit::errorOf(
                      [&]
                      {
                          for (const int32_t bits : c.widths)
                          {
                              in.ub(bits);
                          }
                      }),
                  c.error);
        // Nothing past the end was taken.
        EXPECT_LE(in.position(), c.bytes.size());
    }
}

} // namespace
} // namespace extraSwf::swfDecoder::format
