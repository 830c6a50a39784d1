#pragma once

#include <cstdint>

namespace swfbench
{

// FNV-1a over 64-bit words: a fingerprint to compare two builds by, not a check against tampering.
class Hash
{
public:
    void add(uint64_t word)
    {
        for (int byte = 0; byte < 8; ++byte)
        {
            mValue = (mValue ^ ((word >> (8 * byte)) & 0xFF)) * 0x100000001B3ull;
        }
    }
    uint64_t value() const { return mValue; }

private:
    uint64_t mValue = 0xCBF29CE484222325ull;
};

} // namespace swfbench
