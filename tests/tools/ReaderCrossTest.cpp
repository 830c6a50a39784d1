// The generated movies read by the game's own SWF importer: the structure the game relies on survives, and
// every shape tessellates into triangles covering the art (markers exactly their rectangles).
#include "extraSwf/swfDecoder/SwfImporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace
{

using extraSwf::swfDecoder::Frame;
using extraSwf::swfDecoder::ShapeInfo;
using extraSwf::swfDecoder::Sprite;
using extraSwf::swfDecoder::SwfImporter;

// Holds what the importer hands to its completion callback, so that the results outlive the
// importer.
struct Imported
{
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<std::shared_ptr<ShapeInfo>> shapes;
    int32_t fps = 0;

    // A linear search by id that throws std::runtime_error when the id is missing. The main
    // timeline is looked up with id -1.
    const Sprite& sprite(int32_t id) const
    {
        for (const auto& s : sprites)
        {
            if (s->id == id)
            {
                return *s;
            }
        }
        throw std::runtime_error("no sprite " + std::to_string(id));
    }
    // frames.at throws std::out_of_range when the frame index is past the end.
    const Frame& frame(int32_t id, size_t k) const { return *sprite(id).frames.at(k); }
    // Returns the id of the first clip in frame k whose instance name matches, or 0 when there is
    // none. The tests treat 0 as not found.
    int32_t child(int32_t id, const std::string& name, size_t k = 0) const
    {
        for (const auto& c : frame(id, k).currentMovieClips)
        {
            if (c->instanceName && *c->instanceName == std::string_view(name))
            {
                return c->id;
            }
        }
        return 0;
    }
};

// Reads the whole file. An empty read is flagged, but it is still decoded. The results are copied
// out only inside the callback.
Imported import(const std::string& file, double epsilon)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytes.empty()) << file;
    Imported out;
    SwfImporter importer;
    importer.decode(bytes, epsilon, 0.1,
                    [&](SwfImporter& done)
                    {
                        out.sprites = done.sprites;
                        out.shapes = done.shapes;
                        out.fps = done.FPS;
                    });
    return out;
}

// Area covered by the opaque-enough fill triangles of a shape, in square pixels.
double area(const ShapeInfo& s)
{
    double sum = 0;
    // Each part p has a flat list of x, y pairs in twips in vertexs[p], plus index triples in
    // indexes[p]. Dividing by 20 turns the values into pixels.
    for (size_t p = 0; p < s.vertexs.size(); ++p)
    {
        const auto& v = s.vertexs[p];
        const auto& idx = s.indexes[p];
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
        {
            auto at = [&](int32_t i, int c) { return v[static_cast<size_t>(i) * 2 + static_cast<size_t>(c)] / 20.0; };
            double ax = at(idx[t], 0), ay = at(idx[t], 1);
            double bx = at(idx[t + 1], 0), by = at(idx[t + 1], 1);
            double cx = at(idx[t + 2], 0), cy = at(idx[t + 2], 1);
            // This is half the absolute cross product, so the winding does not matter. For
            // example, (0, 0), (20, 0) and (0, 20) in twips become a right triangle of area 0.5
            // square pixels.
            sum += std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
        }
    }
    return sum;
}

TEST(GeneratedMovies, EveryMovieImportsWithTrianglesForEveryShape)
{
    const char* files[] = {"cangre.swf",  "caracol.swf",  "flash.swf",   "death.swf",   "gameOver.swf",
                           "garbage.swf", "garbage2.swf", "oil.swf",     "patron1.swf", "patron2.swf",
                           "patron3.swf", "patron4.swf",  "patron5.swf", "win.swf",     "testObstacle.swf"};
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        // win.swf is imported with 4.0 as decode's second argument, and every other movie with
        // 2.0.
        Imported m = import(file, std::string(file) == "win.swf" ? 4.0 : 2.0);
        // FPS is in 8.8 fixed point, so 30 * 256 = 7680 means 30 frames per second.
        EXPECT_EQ(m.fps, 30 * 256);
        ASSERT_FALSE(m.shapes.empty());
        for (const auto& s : m.shapes)
        {
            SCOPED_TRACE(s->id);
            EXPECT_GT(s->indexCount, 0);
            EXPECT_GT(area(*s), 1.0);
        }
        EXPECT_FALSE(m.sprites[0]->frames.empty());
    }
}

TEST(GeneratedMovies, CrabStructureAsTheGameReadsIt)
{
    Imported m = import("cangre.swf", 2.0);
    // The main timeline has id -1, and the crab's body is the first clip on its first frame.
    const auto& main0 = m.frame(-1, 0);
    ASSERT_FALSE(main0.currentMovieClips.empty());
    const int32_t body = main0.currentMovieClips[0]->id;
    const Sprite& b = m.sprite(body);
    ASSERT_EQ(b.frames.size(), 48u);
    const std::pair<size_t, const char*> labels[] = {{0, "idle"},     {8, "woosh_izq"},  {14, "loop_izq"},
                                                     {22, "end_izq"}, {28, "woosh_der"}, {34, "loop_der"},
                                                     {42, "end_der"}};
    for (const auto& [frame, label] : labels)
    {
        ASSERT_TRUE(b.frames[frame]->labels.has_value()) << label;
        EXPECT_EQ(b.frames[frame]->labels->front(), label);
    }
    for (const char* part :
         {"head", "cara", "brazo1", "brazo2", "pinza1", "pinza2", "pata1", "pata2", "pata3", "pata4"})
    {
        SCOPED_TRACE(part);
        const int32_t id = m.child(body, part);
        ASSERT_NE(id, 0);
        // Each part is the same clip on the last frame, 47, as on frame 0.
        EXPECT_EQ(m.child(body, part, 47), id);
        EXPECT_GE(m.sprite(id).frames.size(), 3u);
    }
    const int32_t head = m.child(body, "head");
    // The head's frames 0 to 2 each show jetL and jetR as the same sprite.
    for (size_t skin = 0; skin < 3; ++skin)
    {
        EXPECT_NE(m.child(head, "jetL", skin), 0);
        EXPECT_EQ(m.child(head, "jetL", skin), m.child(head, "jetR", skin));
    }
}

TEST(GeneratedMovies, MarkerRectanglesTessellateToTheirArea)
{
    struct Case
    {
        const char* file;
        std::vector<double> areas; // of the marker rectangles, in placement order
    };
    // For example, patron1's single marker is 120 by 420, which is 50400 square pixels.
    const Case cases[] = {
        {"patron1.swf", {120 * 420}},
        {"patron4.swf", {100 * 200, 100 * 200, 100 * 320}},
        {"patron5.swf", {160 * 300, 100 * 415}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Imported m = import(c.file, 2.0);
        // The container is the first clip on the main timeline, and its clips on frame 0 are the
        // markers.
        const int32_t container = m.frame(-1, 0).currentMovieClips.at(0)->id;
        const auto& markers = m.frame(container, 0).currentMovieClips;
        ASSERT_EQ(markers.size(), c.areas.size());
        for (size_t i = 0; i < markers.size(); ++i)
        {
            const auto& items = m.frame(markers[i]->id, 0).shapeProxys;
            ASSERT_EQ(items.size(), 1u);
            for (const auto& s : m.shapes)
            {
                if (s->id == items[0]->id)
                {
                    EXPECT_NEAR(area(*s), c.areas[i], 1e-6);
                    // The bounds are in twips and start at the origin, so right / 20 times bottom
                    // / 20 gives the rectangle's area in square pixels.
                    EXPECT_EQ(s->bounds.left, 0);
                    EXPECT_EQ(s->bounds.top, 0);
                    EXPECT_NEAR((s->bounds.right / 20.0) * (s->bounds.bottom / 20.0), c.areas[i], 1e-6);
                }
            }
        }
    }
}

} // namespace
