#include "kha/FileReader.h"

#include "lang/Error.h"
#include "lang/Text.h"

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
