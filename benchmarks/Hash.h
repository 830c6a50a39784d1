#pragma once

#include <cstddef>
#include <cstdint>

namespace bench
{

// FNV-1a over bytes: a fingerprint to compare two builds by, not a check against tampering. Words are fed
// as their 8 bytes from the lowest.
class Hash
{
public:
    void add(uint64_t word)
    {
        for (int byte = 0; byte < 8; ++byte)
        {
            addByte(static_cast<uint8_t>(word >> (8 * byte)));
        }
    }
    void addBytes(const void* bytes, std::size_t count)
    {
        const auto* at = static_cast<const uint8_t*>(bytes);
        for (std::size_t k = 0; k < count; ++k)
        {
            addByte(at[k]);
        }
    }
    uint64_t value() const { return mValue; }

private:
    void addByte(uint8_t byte) { mValue = (mValue ^ byte) * 0x100000001B3ull; }

    uint64_t mValue = 0xCBF29CE484222325ull;
};

} // namespace bench
