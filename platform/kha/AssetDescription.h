#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kha
{

// What the catalogue says of one asset: its name, its files (opened relative to the working directory;
// the first is loaded), its kind ("image", "sound", "blob" or "font") and, for images, the picture's size.
struct AssetDescription
{
    std::string name;
    std::vector<std::string> files;
    std::string type;
    int32_t original_width = 0;
    int32_t original_height = 0;
};

} // namespace kha
