// Plays every clip that can be made of each of the game's movies (its main timeline and every symbol) for 300
// updates and draws, and prints for each movie the milliseconds of those updates and draws and one hash of what
// every draw received (the painter, the matrix, the shape and the colour transform), of the bounds each clip drew
// and of the area that every clip inside measures as its parent places it (getArea, as the game measures its
// markers). A change of playback that should leave what it shows alone shows as a changed hash. Every 50 updates
// each clip jumps: to its next label, playing or stopping in turn, or without labels to its last frame and back.
//
// The draws are recorded, not drawn: the movies are uploaded on a headless GPU (SDL's offscreen driver), and the
// clips' painters are replaced by ones that hash what they are given.
//
// Usage: bench_swf_playback

#include "Hash.h"
#include "com/gEngine/painters/PaintMode.h"
#include "extraSwf/SwfDB.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "kha/Assets.h"
#include "kha/GpuDevice.h"
#include "lang/Trace.h"
#include "swf/RecordingPainters.h"

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using extraSwf::display::Sprite;
using bench::Hash;

constexpr int32_t kUpdates = 300;
constexpr int32_t kJumpEvery = 50;

Hash gHash;
int64_t gDraws = 0;
int64_t gAreas = 0;
// The shape each uploaded mesh belongs to, so that the hash names meshes the same way in every run.
std::map<const kha::graphics4::VertexBuffer*, int32_t> gShapeOfMesh;

void addFloat(float value)
{
    gHash.add(std::bit_cast<uint32_t>(value));
}

void addColorTerms(const std::optional<extraSwf::swfDecoder::format::ColorTerms>& terms)
{
    gHash.add(terms.has_value());
    if (terms)
    {
        for (const int32_t term : {terms->r, terms->g, terms->b, terms->a})
        {
            gHash.add(static_cast<uint64_t>(term));
        }
    }
}

void addBox(const com::helpers::MinMax& box)
{
    for (const float value : {box.min.x, box.min.y, box.max.x, box.max.y})
    {
        addFloat(value);
    }
}

// Hashes each draw the clips' painters are given.
void hashDraw(const swftest::PainterDraw& draw)
{
    ++gDraws;
    gHash.add(static_cast<uint64_t>(draw.slot));
    for (const float value : draw.matrix)
    {
        addFloat(value);
    }
    gHash.add(static_cast<uint64_t>(gShapeOfMesh.at(draw.mesh)));
    if (draw.colored())
    {
        addColorTerms(draw.colorAdd);
        addColorTerms(draw.colorMul);
    }
}

std::vector<std::string> gameMovies()
{
    std::ifstream list(std::string(ZV_SOURCE_DIR) + "/assets/assets.list");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(list, line))
    {
        std::istringstream fields(line);
        std::string kind, name, file;
        if (fields >> kind >> name >> file && kind == "blob")
        {
            kha::Assets::blobs.add(kha::AssetDescription{name, {file}, "blob"});
            names.push_back(name);
        }
    }
    return names;
}

// The k-th jump of a clip.
void jump(Sprite& clip, int32_t k)
{
    const auto& labels = *clip.timeline.labels;
    if (!labels.empty())
    {
        clip.timeline.playAnimation(labels[static_cast<size_t>(k) % labels.size()]->text, k % 2 == 0, true);
    }
    else if (k % 2 == 1)
    {
        clip.timeline.gotoAndStop(clip.timeline.totalFrames - 1);
    }
    else
    {
        clip.timeline.gotoAndPlay(0);
    }
}

// The areas of every clip inside, depth first.
void hashAreas(Sprite& clip)
{
    for (size_t k = 0; k < clip.children.size(); ++k)
    {
        const std::shared_ptr<Sprite> child = clip.children[k];
        addBox(child->getArea());
        ++gAreas;
        hashAreas(*child);
    }
}

// Loads the movie, makes its clips and plays them; returns the milliseconds of the updates and draws.
double play(const std::string& movie)
{
    extraSwf::SwfLoader(movie, 2.0, 0.1).load([] {});
    const auto data = extraSwf::SwfDB::get_i()->getData(movie);
    gShapeOfMesh.clear();
    for (const auto& [id, shape] : data->shapes)
    {
        gShapeOfMesh[shape->vertexBuffer.get()] = id;
    }
    std::vector<std::shared_ptr<Sprite>> clips;
    for (const auto& [id, symbol] : data->sprites)
    {
        clips.push_back(std::make_shared<Sprite>(movie, id));
    }
    com::gEngine::painters::PaintMode paintMode;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t update = 0; update < kUpdates; ++update)
    {
        for (const auto& clip : clips)
        {
            if (update > 0 && update % kJumpEvery == 0)
            {
                jump(*clip, update / kJumpEvery);
            }
            clip->update(1.0 / 60);
            hashAreas(*clip);
            clip->render(paintMode, kha::math::FastMatrix4::identity());
            addBox(clip->minMax);
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    lang::setTraceSink([](const std::string&) {});
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::current_path(ZV_GAME_DIR);
    kha::GpuDevice::createHeadless(64, 64);
    swftest::installRecordingPainters(hashDraw);
    std::printf(
        "movie, milliseconds of %d updates and draws of every clip, draws, areas measured, hash of what they drew "
        "and measured\n",
        kUpdates);
    Hash all;
    for (const std::string& movie : gameMovies())
    {
        gHash = Hash();
        gDraws = gAreas = 0;
        const double ms = play(movie);
        std::printf("%-18s %8.2f ms %7lld %7lld  %016llx\n", movie.c_str(), ms, static_cast<long long>(gDraws),
                    static_cast<long long>(gAreas), static_cast<unsigned long long>(gHash.value()));
        all.add(gHash.value());
    }
    std::printf("%-18s %27s  %016llx\n", "all", "", static_cast<unsigned long long>(all.value()));
    return 0;
}
