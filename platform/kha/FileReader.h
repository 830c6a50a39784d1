#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kha
{

// Reads whole files by a path relative to the working directory.
class FileReader
{
public:
    // Files above this size are refused as not ours.
    static constexpr uint64_t maxSize = 1ull << 30;

    // The file's bytes, or nothing when it cannot be opened. Raises an error when it opens but cannot be
    // read whole or is larger than maxSize.
    static std::optional<std::vector<uint8_t>> read(const std::string& path);
};

} // namespace kha
