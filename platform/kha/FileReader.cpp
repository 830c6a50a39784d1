#include "kha/FileReader.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace kha
{

std::optional<std::vector<uint8_t>> FileReader::read(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
    {
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
    {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // Room for the file's present size at once, rather than growing by copies; a file that changes while it is
    // read is still read to its end.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size <= maxSize)
    {
        bytes.reserve(static_cast<size_t>(size));
    }
    uint8_t chunk[65536];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0)
    {
        if (bytes.size() + count > maxSize)
        {
            throw lang::Error(lang::cat("File too large: ", path));
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    if (std::ferror(file.get()))
    {
        throw lang::Error(lang::cat("Could not read file ", path, "."));
    }
    return bytes;
}

} // namespace kha
