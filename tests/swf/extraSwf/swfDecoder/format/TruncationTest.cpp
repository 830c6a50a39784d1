#include "extraSwf/swfDecoder/SwfImporter.h"
#include "lang/Error.h"
#include "swf/SwfBytes.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace extraSwf::swfDecoder
{
namespace
{

using namespace swftest;

// A small movie of every tag kind the importer reads: shapes of both kinds (one from outside material,
// with curves and LINESTYLE2), a clip with placements, a label and a removal, a button, a PlaceObject3
// with a filter (outside material) and frames.
std::vector<Bytes> smallMovieTags()
{
    const Bytes door = readFile(samples() / "tags/define-shape/shape4-door/input.bytes");
    const Bytes button = readFile(samples() / "tags/define-button/button2-state-up-reduced-height/input.bytes");
    const Bytes modify = readFile(samples() / "tags/place-object/po3-update-depth-1/input.bytes");
    return {defineRectShape(3755, 0, 0, 400, 300),
            door,
            defineSprite(5, 2,
                         {placeObject2(1, 71, Matrix{{{65536, 65536}}, {}, 40, -20}, "door"), frameLabel("open"),
                          showFrame(), removeObject2(1), showFrame()}),
            button,
            placeObject2(1, 3755),
            modify,
            placeObject2(2, 5, Matrix{}, "clip"),
            placeObject2(3, 3756),
            showFrame()};
}

Bytes smallMovie(bool compressed)
{
    return movie(concat(smallMovieTags()), compressed);
}

// The offsets in the uncompressed movie at which a tag of the main list starts, the End tag's included.
std::set<std::size_t> mainTagStarts()
{
    std::size_t offset = movie({}).size() - endTag().size();
    std::set<std::size_t> starts = {offset};
    for (const Bytes& tag : smallMovieTags())
    {
        offset += tag.size();
        starts.insert(offset);
    }
    return starts;
}

void importBytes(const Bytes& bytes)
{
    SwfImporter importer;
    importer.decode(bytes, 4.0, 0.1, [](SwfImporter&) {});
}

TEST(SwfTruncation, TheWholeMovieImports)
{
    for (bool compressed : {false, true})
    {
        SwfImporter importer;
        importer.decode(smallMovie(compressed), 4.0, 0.1, [](SwfImporter&) {});
        ASSERT_EQ(importer.sprites.size(), 3u);
        EXPECT_EQ(importer.shapes.size(), 2u);
        ASSERT_EQ(importer.sprites[0]->frames.size(), 1u);
        EXPECT_EQ(importer.sprites[0]->frames[0]->shapeProxys.size(), 3u);
        EXPECT_EQ(importer.sprites[1]->frames.size(), 2u);
    }
}

// Every prefix of the movie, with the header's length made to match so that the cut reaches the tags: one
// that ends where a tag of the main list starts is a shorter movie; every other one cuts a tag (the clip's
// among them) and ends in an error. None reads past the end (the sanitizer build checks that too).
TEST(SwfTruncation, EveryCutOfAnUncompressedMovieInsideATagIsAnError)
{
    const Bytes whole = smallMovie(false);
    const std::set<std::size_t> tagStarts = mainTagStarts();
    ASSERT_TRUE(tagStarts.contains(whole.size() - endTag().size()));
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        SCOPED_TRACE(size);
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        if (size >= 8)
        {
            for (int32_t i = 0; i < 4; ++i)
            {
                cut[4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
            }
        }
        if (tagStarts.contains(size))
        {
            EXPECT_NO_THROW(importBytes(cut));
        }
        else
        {
            EXPECT_THROW(importBytes(cut), lang::Error);
        }
    }
}

TEST(SwfTruncation, EveryCutOfACompressedMovieIsAnError)
{
    const Bytes whole = smallMovie(true);
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        SCOPED_TRACE(size);
        EXPECT_THROW(importBytes(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))), lang::Error);
    }
}

} // namespace
} // namespace extraSwf::swfDecoder
