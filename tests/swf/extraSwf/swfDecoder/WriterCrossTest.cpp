// The asset writer and this reader, each tested on its own against outside material, checked against
// each other: movies authored in memory and every movie the game ships.

#include "extraSwf/swfDecoder/SwfImporter.h"

#include "authoring/Movie.h"
#include "lang/Trace.h"
#include "swf/SwfBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace extraSwf::swfDecoder
{
namespace
{

// Area of one triangulated piece of a decoded shape: the vertex list and index list at the same
// position go to swftest::trianglesArea.
double pieceArea(const ShapeInfo& shape, std::size_t piece)
{
    return swftest::trianglesArea(shape.vertexs[piece], shape.indexes[piece]);
}

TEST(SwfWriterCross, AnAuthoredMovieImportsAsWritten)
{
    // Each movie is written twice, plain and compressed, and both must import the same;
    // SCOPED_TRACE names the pass that failed.
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        authoring::Movie movie;
        movie.setCompressed(compressed);
        movie.setFrameRate(24);
        authoring::Shape box(3);
        box.fill(authoring::Path::rect(0, 0, 10, 20), {255, 0, 0, 128});
        box.stroke(authoring::Path::rect(0, 0, 10, 20), 1.0, {0, 0, 255, 255}, false);
        movie.defineShape(1, box);
        authoring::Shape round(4);
        const int32_t gradient = round.addLinear({10, 20, 30, 255}, {-10, 0}, {40, 50, 60, 255}, {10, 0});
        round.draw(authoring::Path::ellipse(0, 0, 10, 10), gradient);
        movie.defineShape(2, round);
        authoring::Timeline clip;
        // Frame 0 places shape 1 at depth 1 as "box". Frame 1 moves it to x 7 and adds shape 2 at
        // depth 2. Frame 2 removes depth 1, which leaves one instance.
        clip.label("idle").place(1, 1, authoring::Matrix::translate(5, 5), "box").showFrame();
        clip.modify(1, authoring::Matrix::translate(7, 5)).place(2, 2, authoring::Matrix::translate(0, 0)).showFrame();
        clip.remove(1).showFrame();
        movie.defineSprite(3, clip);
        // The up state shows shape 1 and the hit state shows shape 2, so the import must give
        // exactly one hit shape, with id 2.
        authoring::ButtonRecord up;
        up.up = true;
        up.id = 1;
        authoring::ButtonRecord hit;
        hit.hit = true;
        hit.id = 2;
        movie.defineButton(4, {up, hit});
        movie.main()
            .place(1, 3, authoring::Matrix::translate(0, 0), "clip")
            .place(2, 4, authoring::Matrix::translate(0, 0));
        movie.main().showFrame();

        SwfImporter importer;
        importer.decode(movie.bytes(), 0.0, 0.1, [](SwfImporter&) {});
        // 24 frames per second is kept as the header's 8.8 fixed-point value: 24 × 256 = 6144.
        EXPECT_EQ(importer.FPS, 6144);
        ASSERT_EQ(importer.shapes.size(), 2u);
        const ShapeInfo& first = *importer.shapes[0];
        ASSERT_EQ(first.colors.size(), 1u + 4u) << "one fill piece and four stroke quads";
        EXPECT_EQ(first.colors[0].solid()->color, (format::Rgba{255, 0, 0, 128}));
        // The 10 by 20 pixel rectangle is 200 by 400 twips, which is 80000 square twips.
        EXPECT_NEAR(pieceArea(first, 0), 200.0 * 400.0, 1e-6) << "10 by 20 pixels in twips";
        const auto* g = importer.shapes[1]->colors.at(0).gradient();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->color0, (format::Rgba{10, 20, 30, 255}));
        EXPECT_EQ(g->color1, (format::Rgba{40, 50, 60, 255}));
        // A circle of radius 10 pixels, 200 twips, has area π·200² ≈ 125664; the 2% margin leaves
        // room for the curve being cut into triangles.
        EXPECT_NEAR(pieceArea(*importer.shapes[1], 0), M_PI * 200 * 200, M_PI * 200 * 200 * 0.02);
        ASSERT_EQ(importer.shapesHit.size(), 1u);
        EXPECT_EQ(importer.shapesHit[0]->id, 2);

        // Sprite 0 is the main timeline, sprite 1 the three-frame clip defined as id 3 and sprite
        // 2 the button defined as id 4, going by the frame counts checked below.
        ASSERT_EQ(importer.sprites.size(), 3u);
        const Sprite& sprite = *importer.sprites[1];
        ASSERT_EQ(sprite.frames.size(), 3u);
        EXPECT_EQ(sprite.frames[0]->labels, ImportVector<ImportString>{"idle"});
        EXPECT_EQ(sprite.frames[0]->shapeProxys.at(0)->nameInstace(), "box");
        // 5 and 7 pixels are 100 and 140 twips, at 20 twips to the pixel.
        EXPECT_EQ(sprite.frames[0]->shapeProxys.at(0)->matrix.translate.x, 100);
        EXPECT_EQ(sprite.frames[1]->shapeProxys.at(0)->matrix.translate.x, 140);
        EXPECT_EQ(sprite.frames[1]->shapeProxys.size(), 2u);
        EXPECT_EQ(sprite.frames[2]->shapeProxys.size(), 1u);
        EXPECT_EQ(importer.sprites[2]->frames.size(), 4u) << "up, empty over and down, hit";
        // The main frame holds sprite 3, placed at depth 1 and named "clip", and button 4, placed
        // at depth 2.
        const Frame& main = *importer.sprites[0]->frames.at(0);
        ASSERT_EQ(main.currentMovieClips.size(), 2u);
        EXPECT_EQ(main.currentMovieClips[0]->type, PlaceType::Sprite);
        EXPECT_EQ(main.currentMovieClips[0]->instanceName, "clip");
        EXPECT_EQ(main.currentMovieClips[1]->type, PlaceType::Button);
    }
}

TEST(SwfWriterCross, EveryGameMovieImportsCleanly)
{
    // Each line of the list reads "kind name file"; only blob entries whose file ends in .swf are
    // imported.
    std::ifstream list(std::string(ZV_SOURCE_DIR) + "/assets/assets.list");
    std::string line;
    int32_t movies = 0;
    while (std::getline(list, line))
    {
        std::istringstream fields(line);
        std::string kind, name, file;
        fields >> kind >> name >> file;
        if (kind != "blob" || !file.ends_with(".swf"))
        {
            continue;
        }
        SCOPED_TRACE(file);
        std::vector<std::string> warnings;
        // Traces raised during the decode are collected instead of printed, and the earlier sink
        // is put back right after, so any warning fails that movie.
        auto previous = lang::setTraceSink([&](const std::string& text) { warnings.push_back(text); });
        SwfImporter importer;
        importer.decode(swftest::readFile(std::string(ZV_GAME_DIR) + "/" + file), 4.0, 0.1, [](SwfImporter&) {});
        lang::setTraceSink(previous);
        EXPECT_TRUE(warnings.empty());
        EXPECT_FALSE(importer.shapes.empty());
        std::set<int32_t> known;
        for (const auto& shape : importer.shapes)
        {
            known.insert(shape->id);
            // Each colour belongs to one vertex list, so the two counts must match.
            EXPECT_EQ(shape->colors.size(), shape->vertexs.size());
        }
        for (const auto& sprite : importer.sprites)
        {
            known.insert(sprite->id);
        }
        // Every id placed on any frame must name a shape or sprite that the same movie defines.
        for (const auto& sprite : importer.sprites)
        {
            for (const auto& frame : sprite->frames)
            {
                for (const auto& instance : frame->shapeProxys)
                {
                    EXPECT_TRUE(known.contains(instance->id)) << "placed id " << instance->id;
                }
            }
        }
        ++movies;
    }
    // At least ten movies must be found, so a missing or unreadable list, which reads no lines,
    // fails instead of passing with nothing checked.
    EXPECT_GE(movies, 10);
}

} // namespace
} // namespace extraSwf::swfDecoder
