// Generates every asset file of the game from the sources in assets/, into the game's folder:
//   assetgen <asset list> <output folder> <preview folder> <font file> <font licence>
// Pictures and movies also get PNG previews, and each sound's length and peak level are listed in sounds.txt there.
// Any broken rule stops the build with a message naming the asset.
#include "generator/AssetList.h"
#include "generator/Producers.h"

#include "authoring/ImageFiles.h"

#include "lang/Error.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        throw lang::Error("cannot write " + path.string());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::cerr << "usage: assetgen <asset list> <output folder> <preview folder> <font file> <font licence>\n";
        return 2;
    }
    try
    {
        const std::filesystem::path outDir = argv[2];
        const std::filesystem::path previewDir = argv[3];
        std::filesystem::create_directories(outDir);
        std::filesystem::create_directories(previewDir);
        std::ostringstream listing;
        listing << "sound                   seconds  peak (dBFS)\n";
        for (const generator::AssetEntry& e : generator::readAssetList(argv[1]))
        {
            generator::Product p = generator::produce(e, argv[4]);
            writeFile(outDir / e.file, p.bytes);
            for (const auto& [suffix, picture] : p.previews)
            {
                writeFile(previewDir / (e.name + suffix + ".png"), authoring::encodePng(picture));
            }
            if (e.kind == "sound")
            {
                char line[128];
                std::snprintf(line, sizeof line, "%-22s %8.3f  %6.2f\n", e.name.c_str(), p.seconds,
                              20 * std::log10(p.peak));
                listing << line;
            }
        }
        std::filesystem::copy_file(argv[5], outDir / "DejaVu-LICENSE.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(previewDir / "sounds.txt") << listing.str();
        std::cout << listing.str();
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "asset generation failed: " << e.what() << "\n";
        return 1;
    }
}
