// Loads the level's movies from the game folder as the level's batch does (optimize 2.0, scale 0.1) on the
// headless GPU and prints milliseconds for reading the files, importing (decoding and tessellation),
// uploading the meshes, and the whole batch through the SWF loaders.
//
// Usage: SDL_VIDEODRIVER=offscreen bench_swf_level_load [rounds]   (default 5; the median round is printed)

#include "com/loading/Resources.h"
#include "extraSwf/SwfDB.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/SwfUploader.h"
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "kha/Assets.h"
#include "kha/GpuDevice.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// Asset names. main drops the last four characters and adds ".swf" to find each file, so "oil_swf"
// reads "oil.swf".
const std::vector<std::string> kLevelMovies = {"cangre_swf",  "patron1_swf", "patron2_swf", "patron3_swf",
                                               "patron4_swf", "patron5_swf", "garbage_swf", "oil_swf",
                                               "caracol_swf", "flash_swf",   "death_swf"};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Totals for one round, summed over all eleven movies. triangles counts indexCount / 3 for every
// shape.
struct Round
{
    double read = 0;
    double import = 0;
    double upload = 0;
    double batch = 0;
    int64_t triangles = 0;
};

// Times the three stages by hand for each movie. It then clears the registry, which unloads what
// is registered, and times a whole batch of loaders alone.
Round round()
{
    Round r;
    for (const std::string& name : kLevelMovies)
    {
        auto start = Clock::now();
        std::shared_ptr<kha::internal::BytesBlob> blob;
        // blob is used on the next lines, so this relies on loadBlob calling back before it
        // returns.
        kha::Assets::loadBlob(name, [&](std::shared_ptr<kha::internal::BytesBlob> loaded) { blob = loaded; });
        r.read += msSince(start);

        start = Clock::now();
        extraSwf::swfDecoder::SwfImporter importer;
        importer.decode(blob->toBytes(), 2.0, 0.1, [](extraSwf::swfDecoder::SwfImporter&) {});
        r.import += msSince(start);

        start = Clock::now();
        extraSwf::SwfUploader uploader;
        uploader.name = name;
        uploader.finish = [] {};
        for (const auto& shape : importer.shapes)
        {
            // A shape of 300 indices adds 100 triangles.
            r.triangles += shape->indexCount / 3;
            uploader.uploadShape(shape);
        }
        uploader.onFinish(importer);
        r.upload += msSince(start);
        // The blob is released after each movie, so every round reads the file again.
        kha::Assets::unloadBlob(name);
    }
    extraSwf::SwfDB::get_i()->clear();

    auto batch = std::make_shared<com::loading::Resources>();
    for (const std::string& name : kLevelMovies)
    {
        batch->add(std::make_shared<extraSwf::SwfLoader>(name, 2.0, 0.1));
    }
    // The clock starts after the loaders are made, so only load is timed.
    const auto start = Clock::now();
    batch->load([] {});
    r.batch = msSince(start);
    // Emptied again, so the next round's hand import starts with no movies registered.
    extraSwf::SwfDB::get_i()->clear();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number; max turns that, 0 or a negative count into 1
    // round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The blob files named below are relative paths, so they resolve inside this folder.
    std::filesystem::current_path(ZV_GAME_DIR);
    kha::GpuDevice::createHeadless(64, 64);
    for (const std::string& name : kLevelMovies)
    {
        kha::Assets::blobs.add(kha::AssetDescription{name, {name.substr(0, name.size() - 4) + ".swf"}, "blob"});
    }
    std::vector<Round> results;
    for (int k = 0; k < rounds; ++k)
    {
        results.push_back(round());
    }
    // Rounds are sorted by batch time only, so every printed column comes from that one round, not
    // from each column's own median.
    std::sort(results.begin(), results.end(), [](const Round& a, const Round& b) { return a.batch < b.batch; });
    // With 5 rounds this is index 2. With 4 it is also index 2, the upper of the two middle
    // rounds.
    const Round& median = results[results.size() / 2];
    std::printf("level movies: %zu, %lld triangles, median of %d rounds\n", kLevelMovies.size(),
                static_cast<long long>(median.triangles), rounds);
    std::printf("  reading %.2f ms, import with tessellation %.2f ms, upload %.2f ms\n", median.read, median.import,
                median.upload);
    std::printf("  whole batch through the SWF loaders %.2f ms\n", median.batch);
    return 0;
}
