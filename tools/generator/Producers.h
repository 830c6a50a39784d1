#pragma once

#include "generator/AssetList.h"

#include "authoring/Canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace generator
{

// What the generator makes for one asset: the file's bytes, previews for pictures and movies (named by a
// suffix to the asset name), and the length and peak level for sounds.
struct Product
{
    std::vector<uint8_t> bytes;
    std::vector<std::pair<std::string, authoring::Canvas>> previews;
    double seconds = 0;
    double peak = 0;
};

// Makes the asset of an entry from its sources; movies are checked first. Fonts are copied from fontFile.
// Raises a lang::Error naming the file when the entry has no source or a rule is broken.
Product produce(const AssetEntry& entry, const std::string& fontFile);

} // namespace generator
