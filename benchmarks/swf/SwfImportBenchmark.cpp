// Imports a large movie made with the asset writer (thousands of shapes with curves, gradients and
// strokes, placed over many frames) and prints the figures of each stage: reading the tags, building the
// paths, tessellating, and the whole import. Then imports a movie of one fill of 400 circles (8 curves
// each, as authoring tools draw them) at the level's settings, best of several runs: well under 0.1 s.

#include "authoring/Movie.h"
#include "extraSwf/swfDecoder/ShapeReader.h"
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "extraSwf/swfDecoder/format/SwfReader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

authoring::Shape makeShape(int32_t i)
{
    authoring::Shape shape(3);
    const double r = 20.0 + (i % 17) * 3.0;
    std::vector<authoring::Point> blob;
    for (int32_t k = 0; k < 12; ++k)
    {
        const double a = k * 2.0 * M_PI / 12.0;
        const double radius = r * (1.0 + 0.3 * std::sin(a * 3.0 + i));
        blob.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    const auto c = static_cast<uint8_t>(i * 37);
    shape.fill(authoring::Path::smooth(blob), {c, static_cast<uint8_t>(255 - c), 90, 255});
    const int32_t gradient = shape.addLinear({255, 0, 0, 255}, {-r, 0}, {0, 0, 255, 200}, {r, 0});
    shape.draw(authoring::Path::ellipse(r * 0.3, -r * 0.2, r * 0.35, r * 0.25), gradient);
    std::vector<authoring::Point> wave;
    for (int32_t k = 0; k < 9; ++k)
    {
        wave.push_back({-r + k * r / 4.0, r * 0.5 * std::sin(k + i * 0.5)});
    }
    shape.stroke(authoring::Path::smooth(wave, false), 2.0, {20, 20, 20, 255});
    return shape;
}

std::vector<uint8_t> makeMovie(int32_t shapes, bool compressed)
{
    authoring::Movie movie;
    movie.setCompressed(compressed);
    movie.setFrameRate(24);
    for (int32_t i = 1; i <= shapes; ++i)
    {
        movie.defineShape(i, makeShape(i));
    }
    authoring::Timeline clip;
    for (int32_t f = 0; f < 20; ++f)
    {
        for (int32_t d = 1; d <= 40; ++d)
        {
            const int32_t id = 1 + (f * 40 + d) % shapes;
            if (f == 0)
            {
                clip.place(d, id, authoring::Matrix::translate(d * 10.0, f * 5.0));
            }
            else
            {
                clip.modify(d, authoring::Matrix::transform(d * 10.0, f * 5.0, 1.0, 1.0, f * 0.1));
            }
        }
        clip.showFrame();
    }
    movie.defineSprite(shapes + 1, clip);
    movie.main().place(1, shapes + 1, authoring::Matrix::translate(0, 0)).showFrame();
    return movie.bytes();
}

// One shape whose single fill is circles of 10 to 22 pixels, 20 in a row, and the frame that shows it.
std::vector<uint8_t> makeCircleFill(int32_t circles)
{
    authoring::Path dots;
    for (int32_t i = 0; i < circles; ++i)
    {
        dots.append(
            authoring::Path::ellipse((i % 20) * 50.0, (i / 20) * 50.0, 10.0 + (i % 7) * 2.0, 10.0 + (i % 7) * 2.0));
    }
    authoring::Shape shape(3);
    shape.draw(dots, shape.addSolid({200, 40, 40, 255}));
    authoring::Movie movie;
    movie.defineShape(1, shape);
    movie.main().place(1, 1, authoring::Matrix::translate(0, 0)).showFrame();
    return movie.bytes();
}

void timeCircleFill(int32_t circles)
{
    const std::vector<uint8_t> bytes = makeCircleFill(circles);
    double best = 1e9;
    int64_t triangles = 0;
    for (int32_t run = 0; run < 10; ++run)
    {
        const auto start = Clock::now();
        extraSwf::swfDecoder::SwfImporter importer;
        importer.decode(
            bytes, 2.0, 0.1, [](extraSwf::swfDecoder::SwfImporter&) {},
            [&](const std::shared_ptr<extraSwf::swfDecoder::ShapeInfo>& info) { triangles = info->indexCount / 3; });
        best = std::min(best, msSince(start));
    }
    std::printf("one fill of %d circles: %zu bytes, %lld triangles, import %.2f ms (best of 10)\n", circles,
                bytes.size(), static_cast<long long>(triangles), best);
}

} // namespace

int main(int argc, char** argv)
{
    const int32_t shapes = argc > 1 ? std::atoi(argv[1]) : 3000;
    for (bool compressed : {false, true})
    {
        const std::vector<uint8_t> bytes = makeMovie(shapes, compressed);

        auto start = Clock::now();
        extraSwf::swfDecoder::format::SwfReader reader(bytes);
        const auto tags = reader.readTags();
        const double readMs = msSince(start);

        std::vector<std::vector<extraSwf::swfDecoder::GroupProxy>> groups;
        start = Clock::now();
        for (const auto& tag : tags)
        {
            if (const auto* shape = std::get_if<extraSwf::swfDecoder::format::DefineShapeTag>(&tag.body))
            {
                groups.push_back(extraSwf::swfDecoder::ShapeReader::readPaths(shape->shapes, 4.0, 0.1));
            }
        }
        const double pathMs = msSince(start);

        int64_t triangles = 0;
        int64_t vertices = 0;
        start = Clock::now();
        for (const auto& shapeGroups : groups)
        {
            const auto info = extraSwf::swfDecoder::ShapeReader::buildShapeInfo(shapeGroups, 0);
            triangles += info->indexCount / 3;
            vertices += info->vertexCount;
        }
        const double tessMs = msSince(start);

        start = Clock::now();
        extraSwf::swfDecoder::SwfImporter importer;
        int64_t imported = 0;
        importer.decode(
            bytes, 4.0, 0.1, [](extraSwf::swfDecoder::SwfImporter&) {},
            [&](const std::shared_ptr<extraSwf::swfDecoder::ShapeInfo>&) { ++imported; });
        const double importMs = msSince(start);

        std::printf("%s movie: %zu bytes, %lld shapes, %lld triangles, %lld vertices, %zu frames of the clip\n",
                    compressed ? "compressed" : "uncompressed", bytes.size(), static_cast<long long>(imported),
                    static_cast<long long>(triangles), static_cast<long long>(vertices),
                    importer.sprites.at(1)->frames.size());
        std::printf("  reading tags %.1f ms, building paths %.1f ms, tessellation and strokes %.1f ms, "
                    "whole import %.1f ms\n",
                    readMs, pathMs, tessMs, importMs);
    }
    timeCircleFill(400);
    return 0;
}
