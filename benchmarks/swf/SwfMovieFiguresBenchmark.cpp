// Imports the game's movies and the shared sample movies and prints, for each, one hash of every shape's
// points and triangles at optimize 2.0 and one at 4.0 (scale 0.1), so that a change of the import that should
// leave their meshes alone shows as a changed hash; then the deepest nesting of its clips and the largest
// expanded instances of one clip (ClipExpansion), against their bounds for the file.
//
// Usage: bench_swf_movies [folder of sample movies]   (default: the samples kept in tests/swf/samples/movies)

#include "extraSwf/swfDecoder/ClipExpansion.h"
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "lang/Error.h"
#include "Hash.h"
#include "swf/SwfBytes.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using extraSwf::swfDecoder::ClipExpansion;
using extraSwf::swfDecoder::ImportBudget;
using extraSwf::swfDecoder::SwfImporter;
using bench::Hash;

uint64_t meshHash(const SwfImporter& importer)
{
    Hash hash;
    for (const auto& shape : importer.shapes)
    {
        hash.add(static_cast<uint64_t>(shape->id));
        for (const auto& piece : shape->vertexs)
        {
            hash.add(piece.size());
            for (const double coordinate : piece)
            {
                hash.add(std::bit_cast<uint64_t>(coordinate));
            }
        }
        for (const auto& piece : shape->indexes)
        {
            hash.add(piece.size());
            for (const int32_t index : piece)
            {
                hash.add(static_cast<uint64_t>(index));
            }
        }
    }
    return hash.value();
}

std::vector<std::filesystem::path> movieFiles(const std::filesystem::path& samples)
{
    std::vector<std::filesystem::path> files;
    std::ifstream list(std::string(ZV_SOURCE_DIR) + "/assets/assets.list");
    std::string line;
    while (std::getline(list, line))
    {
        std::istringstream fields(line);
        std::string kind, name, file;
        if (fields >> kind >> name >> file && kind == "blob")
        {
            files.push_back(std::filesystem::path(ZV_GAME_DIR) / file);
        }
    }
    std::vector<std::filesystem::path> sampleFiles;
    for (const auto& entry : std::filesystem::directory_iterator(samples))
    {
        sampleFiles.push_back(entry.path() / "main.swf");
    }
    std::sort(sampleFiles.begin(), sampleFiles.end());
    files.insert(files.end(), sampleFiles.begin(), sampleFiles.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path samples =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(ZV_SOURCE_DIR) / "tests/swf/samples/movies";
    std::printf("%-24s %-18s %-18s %-9s %s\n", "movie", "meshes at 2.0", "meshes at 4.0", "nesting",
                "largest expansion");
    for (const auto& file : movieFiles(samples))
    {
        const swftest::Bytes bytes = swftest::readFile(file);
        const std::string name = file.parent_path() == samples / file.parent_path().filename()
                                     ? file.parent_path().filename().string()
                                     : file.filename().string();
        std::printf("%-24s", name.c_str());
        try
        {
            for (const double optimize : {2.0, 4.0})
            {
                SwfImporter importer;
                importer.decode(bytes, optimize, 0.1, [](SwfImporter&) {});
                std::printf(" %016llx  ", static_cast<unsigned long long>(meshHash(importer)));
                if (optimize == 4.0)
                {
                    const ClipExpansion clips(importer);
                    std::printf(" %3d of %d  %lld of %lld", clips.deepestNesting(), ClipExpansion::maxNesting,
                                static_cast<long long>(clips.largestExpansion()),
                                static_cast<long long>(importer.budget().limit(ImportBudget::Cost::ExpandedInstances)));
                }
            }
        }
        catch (const lang::Error& error)
        {
            std::printf(" refused: %s", error.what());
        }
        std::printf("\n");
    }
    return 0;
}
