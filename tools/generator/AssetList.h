#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace generator
{

// One line of assets/assets.list.
struct AssetEntry
{
    std::string kind; // image, sound, blob or font
    std::string name;
    std::string file;
    int32_t width = 0;
    int32_t height = 0;
};

// Reads the asset list; a malformed line raises a lang::Error naming the line.
std::vector<AssetEntry> readAssetList(const std::string& path);

} // namespace generator
