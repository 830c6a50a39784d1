// What unloading a movie costs the GL layer. A movie of N shapes, each its own vertex array, vertex buffer and index
// buffer in the SWF mesh layout, every shape drawn once (so that the layer's record of the GL state holds each
// vertex array's element buffer), is unloaded as SwfData::unload does: shape by shape, the index buffer first.
// Beside it an equal movie, drawn alike, is unloaded with the record emptied first (forget): the same deletions
// with nothing for the record to do, which is what GL's own deletions cost. Rounds alternate which of the two goes
// first; each unload starts after glFinish, so no drawing is left to wait for.
//
// Printed for each N: the median milliseconds of the unload with the record and with it empty, and their ratio.
//
// Usage: SDL_VIDEODRIVER=offscreen bench_swf_unload [rounds] [shapes...]   (default 5 rounds; 1000 10000 50000)

#include "extraSwf/SwfData.h"
#include "extraSwf/display/ShapeDrawInfo.h"
#include "kha/GpuDevice.h"
#include "kha/Image.h"
#include "kha/Shaders.h"
#include "kha/graphics4/Graphics.h"
#include "kha/graphics4/IndexBuffer.h"
#include "kha/graphics4/PipelineState.h"
#include "kha/graphics4/VertexBuffer.h"
#include "kha/graphics4/VertexStructure.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace kha::graphics4;
using extraSwf::display::ShapeDrawInfo;

namespace
{

struct Scene
{
    VertexStructure structure;
    std::shared_ptr<PipelineState> pipeline;
    std::shared_ptr<kha::Image> target;
};

Scene makeScene()
{
    Scene scene;
    scene.structure.add("vertexPosition", VertexData::Float3);
    scene.structure.add("vertexColor", VertexData::Float4);
    scene.pipeline = std::make_shared<PipelineState>();
    scene.pipeline->inputLayout = {scene.structure};
    scene.pipeline->vertexShader = kha::Shaders::vertex("simpleTri_vert");
    scene.pipeline->fragmentShader = kha::Shaders::fragment("simpleTri_frag");
    scene.pipeline->compile();
    scene.target = kha::Image::createRenderTarget(16, 16);
    return scene;
}

// One small triangle of a shape, uploaded once into static buffers.
std::shared_ptr<const ShapeDrawInfo> makeShape(const Scene& scene, int32_t id)
{
    auto vertices = std::make_shared<VertexBuffer>(3, scene.structure, Usage::StaticUsage);
    const float data[21] = {0, 0, 0, 1, 0, 0, 1, 4, 0, 0, 1, 0, 0, 1, 0, 4, 0, 1, 0, 0, 1};
    std::copy(std::begin(data), std::end(data), vertices->lock().begin());
    vertices->unlock();
    auto indices = std::make_shared<IndexBuffer>(3, Usage::StaticUsage);
    const uint32_t triangle[3] = {0, 1, 2};
    std::copy(std::begin(triangle), std::end(triangle), indices->lock().begin());
    indices->unlock();
    return std::make_shared<ShapeDrawInfo>(id, vertices, indices, com::helpers::MinMax());
}

// A movie of the given number of shapes, each drawn once.
extraSwf::SwfData playedMovie(const Scene& scene, int32_t shapes)
{
    std::vector<std::shared_ptr<const ShapeDrawInfo>> meshes;
    meshes.reserve(static_cast<size_t>(shapes));
    Graphics& g = scene.target->get_g4();
    g.begin();
    g.setPipeline(scene.pipeline);
    g.setMatrix(scene.pipeline->getConstantLocation("projectionMatrix"), kha::math::FastMatrix4::identity());
    for (int32_t id = 1; id <= shapes; ++id)
    {
        meshes.push_back(makeShape(scene, id));
        g.setVertexBuffer(meshes.back()->vertexBuffer);
        g.setIndexBuffer(meshes.back()->indexBuffer);
        g.drawIndexedVertices();
    }
    g.end();
    glFinish();
    return extraSwf::SwfData("movie", 24 * 256, {}, meshes, {});
}

double unloadMilliseconds(extraSwf::SwfData& movie)
{
    const auto start = std::chrono::steady_clock::now();
    movie.unload();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<int32_t> sizes;
    for (int k = 2; k < argc; ++k)
    {
        sizes.push_back(std::max(1, std::atoi(argv[k])));
    }
    if (sizes.empty())
    {
        sizes = {1000, 10000, 50000};
    }
    kha::GpuDevice::createHeadless(64, 64);
    kha::Shaders::init();
    const Scene scene = makeScene();

    std::printf("%8s %16s %16s %8s\n", "shapes", "record ms", "record empty ms", "ratio");
    for (const int32_t shapes : sizes)
    {
        std::vector<double> withRecord;
        std::vector<double> recordEmpty;
        for (int round = 0; round < 2 * rounds; ++round)
        {
            extraSwf::SwfData movie = playedMovie(scene, shapes);
            const bool empty = round % 4 == 1 || round % 4 == 2;
            if (empty)
            {
                kha::GpuDevice::i->glState().forget();
            }
            (empty ? recordEmpty : withRecord).push_back(unloadMilliseconds(movie));
        }
        const double held = median(withRecord);
        const double empty = median(recordEmpty);
        std::printf("%8d %16.2f %16.2f %8.2f\n", shapes, held, empty, held / empty);
    }
    return 0;
}
