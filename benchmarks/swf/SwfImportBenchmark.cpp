// Imports one movie as the game's loader does, at the level's settings (optimize 2.0, scale 0.1): decoding, shape
// conversion and the upload to a headless GPU (SDL's offscreen driver). Prints the median of the rounds and the
// import's peak memory, then each stage's median milliseconds and share of the import, the stages replayed one by
// one through their own entry points:
// - inflate: opening the reader, which inflates a compressed body;
// - tags: reading the tags;
// - flattening: turning each shape's records into joined paths at tolerance 0 (curves flattened, no simplification);
// - simplification: what the level's tolerance adds to that;
// - crossings: counting each fill's crossing edges, as the import does before it tessellates;
// - tessellation: the tessellator on each fill, one kept from fill to fill as the import keeps it;
// - mesh building: what making the shape's pieces takes besides the tessellator (strokes, colours, its input);
// - upload: each shape's buffers.
// What the stages leave out (the timelines, the budget's counting) is the rest.
//
// Without a movie it imports its own: 1,500 shapes of hand-drawn art (HandDrawnMovie), about a million triangles.
//
// With --hash it prints, in place of the times, a hash of each shape's mesh (its pieces in twips with their
// indices and colours, then the vertices and indices its buffers receive), one line a shape in upload order, and
// one hash of them all.
//
// Usage: bench_swf_import [movie.swf] [--rounds N] [--hash]   (5 rounds by default)

#include "Hash.h"
#include "HandDrawnMovie.h"
#include "extraSwf/SwfDB.h"
#include "extraSwf/SwfUploader.h"
#include "extraSwf/swfDecoder/ShapeReader.h"
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "extraSwf/swfDecoder/format/SwfReader.h"
#include "extraSwf/swfDecoder/kit/EdgeCrossings.h"
#include "extraSwf/swfDecoder/kit/PolyTools.h"
#include "extraSwf/swfDecoder/kit/Tess2.h"
#include "kha/GpuDevice.h"
#include "kha/math/FastMatrix3.h"
#include "lang/Error.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using extraSwf::swfDecoder::ImportBudget;
using extraSwf::swfDecoder::ShapeInfo;
using extraSwf::swfDecoder::ShapeReader;
using extraSwf::swfDecoder::SwfImporter;
using Clock = std::chrono::steady_clock;

constexpr double kOptimize = 2.0;
constexpr double kScale = 0.1;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A figure of /proc/self/status in KiB, such as VmHWM (the peak resident memory) or VmRSS.
long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind(field, 0) == 0)
        {
            return std::atol(line.c_str() + std::strlen(field) + 1);
        }
    }
    return 0;
}

// Starts the peak resident memory again from what the process holds now.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

uint64_t meshHash(const ShapeInfo& shape)
{
    bench::Hash hash;
    hash.add(static_cast<uint64_t>(shape.id));
    hash.add(static_cast<uint64_t>(shape.vertexCount));
    hash.add(static_cast<uint64_t>(shape.indexCount));
    hash.add(shape.vertexs.size());
    for (std::size_t piece = 0; piece < shape.vertexs.size(); ++piece)
    {
        hash.add(shape.vertexs[piece].size());
        for (const double coordinate : shape.vertexs[piece])
        {
            hash.add(std::bit_cast<uint64_t>(coordinate));
        }
        hash.add(shape.indexes[piece].size());
        for (const int32_t index : shape.indexes[piece])
        {
            hash.add(static_cast<uint64_t>(index));
        }
        const auto& color = shape.colors[piece];
        if (const auto* solid = color.solid())
        {
            hash.add(static_cast<uint64_t>(solid->color.r) << 24 | static_cast<uint64_t>(solid->color.g) << 16 |
                     static_cast<uint64_t>(solid->color.b) << 8 | static_cast<uint64_t>(solid->color.a));
        }
        else if (const auto* gradient = color.gradient())
        {
            for (const auto& c : {gradient->color0, gradient->color1})
            {
                hash.add(static_cast<uint64_t>(c.r) << 24 | static_cast<uint64_t>(c.g) << 16 |
                         static_cast<uint64_t>(c.b) << 8 | static_cast<uint64_t>(c.a));
            }
        }
    }
    // What the shape's buffers receive.
    std::vector<float> vertices(static_cast<std::size_t>(shape.vertexCount) * 7);
    std::vector<uint32_t> indices(static_cast<std::size_t>(shape.indexCount));
    extraSwf::SwfUploader::addShape(vertices, shape, 0, kha::math::FastMatrix3::identity(), std::nullopt, std::nullopt);
    extraSwf::SwfUploader::addIndex(indices, shape, 0, 0);
    for (const float value : vertices)
    {
        hash.add(std::bit_cast<uint32_t>(value));
    }
    for (const uint32_t index : indices)
    {
        hash.add(index);
    }
    return hash.value();
}

// A movie the import refuses prints the shapes before the refusal, then the refusal.
void printHashes(const std::vector<uint8_t>& bytes)
{
    bench::Hash all;
    int64_t shapes = 0;
    SwfImporter importer;
    try
    {
        importer.decode(
            bytes, kOptimize, kScale, [](SwfImporter&) {},
            [&](const std::shared_ptr<ShapeInfo>& shape)
            {
                const uint64_t hash = meshHash(*shape);
                std::printf("shape %d: %d vertices, %d indices, %016llx\n", shape->id, shape->vertexCount,
                            shape->indexCount, static_cast<unsigned long long>(hash));
                all.add(hash);
                ++shapes;
            });
    }
    catch (const lang::Error& error)
    {
        std::printf("refused: %s\n", error.what());
    }
    std::printf("all %lld shapes: %016llx\n", static_cast<long long>(shapes),
                static_cast<unsigned long long>(all.value()));
    std::printf("%lld points flattened, %lld kept\n",
                static_cast<long long>(importer.budget().spent(ImportBudget::Cost::FlattenedPoints)),
                static_cast<long long>(importer.budget().spent(ImportBudget::Cost::MeshPoints)));
}

// The whole import, as SwfLoader runs it; the movie's buffers are released afterwards, untimed.
double importOnce(const std::vector<uint8_t>& bytes)
{
    const auto start = Clock::now();
    extraSwf::SwfUploader uploader;
    uploader.upload(
        std::span<const uint8_t>(bytes), "movie", [] {}, kOptimize, kScale, false);
    const double ms = msSince(start);
    extraSwf::SwfDB::get_i()->clear();
    return ms;
}

enum Stage
{
    Inflate,
    Tags,
    Flattening,
    Simplification,
    Crossings,
    Tessellation,
    MeshBuilding,
    Upload,
    StageCount
};

const char* const kStageNames[StageCount] = {"inflate",   "tags",         "flattening",    "simplification",
                                             "crossings", "tessellation", "mesh building", "upload"};

struct Totals
{
    double ms[StageCount] = {};
    int64_t shapes = 0;
    int64_t triangles = 0;
    int64_t fills = 0;
};

// Each stage of one shape, on its own, in the workspace that the shapes share as they do in the import.
void replayShape(const extraSwf::swfDecoder::format::DefineShapeTag& tag, const ImportBudget& budget,
                 extraSwf::swfDecoder::ShapeWorkspace& workspace, extraSwf::SwfUploader& uploader, Totals& totals)
{
    namespace kit = extraSwf::swfDecoder::kit;
    auto start = Clock::now();
    ShapeReader::readPaths(tag.shapes, 0.0, kScale);
    const double flattening = msSince(start);
    start = Clock::now();
    const auto groups = ShapeReader::readPaths(tag.shapes, kOptimize, kScale);
    totals.ms[Flattening] += flattening;
    totals.ms[Simplification] += msSince(start) - flattening;

    double tessellation = 0.0;
    for (const auto& group : groups)
    {
        for (const auto& path : group.paths)
        {
            std::vector<std::vector<double>> contours;
            for (const auto& segment : path)
            {
                contours.push_back(kit::PolyTools::toFloatArray(segment));
            }
            start = Clock::now();
            workspace.crossings.count(contours, budget.limit(ImportBudget::Cost::EdgeCrossings));
            totals.ms[Crossings] += msSince(start);
            start = Clock::now();
            workspace.tessellator.run(contours);
            tessellation += msSince(start);
            ++totals.fills;
        }
    }
    start = Clock::now();
    const auto info = ShapeReader::buildShapeInfo(groups, tag.shapeId, nullptr, &workspace);
    totals.ms[Tessellation] += tessellation;
    totals.ms[MeshBuilding] += msSince(start) - tessellation;
    info->bounds = tag.shapeBounds;
    totals.triangles += info->indexCount / 3;
    ++totals.shapes;

    start = Clock::now();
    uploader.uploadShape(info);
    totals.ms[Upload] += msSince(start);
}

void replayTags(const extraSwf::swfDecoder::ImportVector<extraSwf::swfDecoder::format::Tag>& tags,
                const ImportBudget& budget, extraSwf::swfDecoder::ShapeWorkspace& workspace,
                extraSwf::SwfUploader& uploader, Totals& totals)
{
    using namespace extraSwf::swfDecoder::format;
    for (const Tag& tag : tags)
    {
        if (const auto* shape = std::get_if<DefineShapeTag>(&tag.body))
        {
            replayShape(*shape, budget, workspace, uploader, totals);
        }
        else if (const auto* sprite = std::get_if<DefineSpriteTag>(&tag.body))
        {
            replayTags(sprite->controlTags, budget, workspace, uploader, totals);
        }
    }
}

Totals replayStages(const std::vector<uint8_t>& bytes)
{
    Totals totals;
    auto start = Clock::now();
    extraSwf::swfDecoder::format::SwfReader reader(bytes);
    totals.ms[Inflate] = msSince(start);
    ImportBudget budget(bytes.size());
    start = Clock::now();
    const auto tags = reader.readTags(&budget);
    totals.ms[Tags] = msSince(start);
    {
        extraSwf::swfDecoder::ShapeWorkspace workspace;
        extraSwf::SwfUploader uploader;
        replayTags(tags, budget, workspace, uploader, totals);
    }
    return totals;
}

std::vector<uint8_t> readMovie(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot open %s\n", path);
        std::exit(1);
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = nullptr;
    int rounds = 5;
    bool hash = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--hash") == 0)
        {
            hash = true;
        }
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
        {
            rounds = std::max(1, std::atoi(argv[++i]));
        }
        else
        {
            path = argv[i];
        }
    }
    const std::vector<uint8_t> bytes = path ? readMovie(path) : bench::HandDrawnMovie::bytes(1500, 58);
    bench::Hash file;
    file.addBytes(bytes.data(), bytes.size());
    std::printf("%s: %zu bytes (%c), file hash %016llx\n", path ? path : "hand-drawn movie", bytes.size(),
                bytes.empty() ? '?' : static_cast<char>(bytes[0]), static_cast<unsigned long long>(file.value()));
    if (hash)
    {
        printHashes(bytes);
        return 0;
    }

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kha::GpuDevice::createHeadless(64, 64);
    const long before = statusKiB("VmRSS:");
    resetPeakMemory();
    std::vector<double> imports{importOnce(bytes)};
    const long peak = statusKiB("VmHWM:");
    std::vector<Totals> stages;
    for (int round = 0; round < rounds; ++round)
    {
        if (round > 0)
        {
            imports.push_back(importOnce(bytes));
        }
        stages.push_back(replayStages(bytes));
    }
    const double whole = median(imports);
    const Totals& counts = stages.front();
    std::printf("%lld shapes, %lld fills, %lld triangles; median of %d rounds\n", static_cast<long long>(counts.shapes),
                static_cast<long long>(counts.fills), static_cast<long long>(counts.triangles), rounds);
    std::printf("  whole import %.1f ms, peak memory %.1f MiB (%.1f MiB before it)\n", whole, peak / 1024.0,
                before / 1024.0);
    double covered = 0.0;
    for (int stage = 0; stage < StageCount; ++stage)
    {
        std::vector<double> times;
        for (const Totals& round : stages)
        {
            times.push_back(round.ms[stage]);
        }
        const double ms = median(times);
        covered += ms;
        std::printf("  %-15s %9.1f ms %5.1f%%\n", kStageNames[stage], ms, 100.0 * ms / whole);
    }
    std::printf("  %-15s %9.1f ms %5.1f%%\n", "the rest", whole - covered, 100.0 * (whole - covered) / whole);
    return 0;
}
