/*
 * Parses the asset list line by line into AssetEntry records. Each line holds whitespace-separated
 * fields: kind, name, file and, for images only, width and height.
 */
#include "generator/AssetList.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <fstream>
#include <sstream>

namespace generator
{

std::vector<AssetEntry> readAssetList(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
    {
        throw lang::Error("cannot open the asset list " + path);
    }
    std::vector<AssetEntry> entries;
    std::string line;
    int32_t number = 0;
    while (std::getline(in, line))
    {
        // Counted before any line is skipped, so error messages give the line number in the file,
        // blank and comment lines included.
        ++number;
        std::istringstream fields(line);
        AssetEntry e;
        // A blank line, or one whose first field starts with #, is skipped.
        if (!(fields >> e.kind) || e.kind[0] == '#')
        {
            continue;
        }
        auto bad = [&](const char* why) { return lang::Error(lang::cat(path, ":", number, ": ", why)); };
        if (!(fields >> e.name >> e.file))
        {
            throw bad("expected kind, name and file");
        }
        if (e.kind == "image")
        {
            // Both sizes must lie between 1 and 16384, as in "image logo logo.png 64 32".
            if (!(fields >> e.width >> e.height) || e.width <= 0 || e.height <= 0 || e.width > 16384 ||
                e.height > 16384)
            {
                throw bad("an image needs a width and a height in pixels");
            }
        }
        else if (e.kind != "sound" && e.kind != "blob" && e.kind != "font")
        {
            throw bad("unknown kind");
        }
        std::string extra;
        if (fields >> extra)
        {
            throw bad("unexpected text after the last field");
        }
        entries.push_back(e);
    }
    return entries;
}

} // namespace generator
