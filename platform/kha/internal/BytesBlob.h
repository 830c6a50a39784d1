#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kha::internal
{

// The bytes of a loaded file.
class BytesBlob
{
public:
    explicit BytesBlob(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}

    int32_t get_length() const { return static_cast<int32_t>(mBytes.size()); }
    const std::vector<uint8_t>& toBytes() const { return mBytes; }
    // Drops the bytes.
    void unload() { mBytes = {}; }

private:
    std::vector<uint8_t> mBytes;
};

} // namespace kha::internal
