/*
 * Turns one asset-list entry into the bytes of its file, plus previews and sound figures, by
 * choosing a route on the entry's kind. Fonts are read straight from the font file, and sounds are
 * rendered, measured and encoded as WAV. Pictures and movies are built from the asset builders
 * found by file name through fixed tables. Pictures are size-checked against the list and encoded,
 * and the canvas itself serves as their preview. Movies are passed through checkMovie before
 * serialising, and previewsOf then renders contact sheets of chosen frames.
 */
#include "generator/Producers.h"

#include "generator/MoviePreview.h"
#include "generator/MovieRules.h"

#include "assets/Content.h"

#include "authoring/ImageFiles.h"
#include "authoring/WavFile.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace generator
{

namespace
{

std::vector<uint8_t> readFile(const std::string& path)
{
    // Opened in binary mode so the bytes come back unchanged; a file that cannot be opened raises
    // an error naming the path.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw lang::Error("cannot read " + path);
    }
    // istreambuf_iterator copies raw characters without skipping whitespace, so the whole file
    // lands in the vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

authoring::Movie movieFor(const std::string& file, const authoring::Font& font)
{
    // Built once on first use. The keys are the asset file names from the list, and the lambdas
    // drop the font for builders that take no font.
    static const std::map<std::string, std::function<authoring::Movie(const authoring::Font&)>> movies = {
        {"cangre.swf", [](const authoring::Font&) { return assets::cangreMovie(); }},
        {"caracol.swf", [](const authoring::Font&) { return assets::caracolMovie(); }},
        {"flash.swf", [](const authoring::Font&) { return assets::flashMovie(); }},
        {"death.swf", [](const authoring::Font&) { return assets::deathMovie(); }},
        {"gameOver.swf", assets::gameOverMovie},
        {"garbage.swf", [](const authoring::Font&) { return assets::garbageMovie(false); }},
        {"garbage2.swf", [](const authoring::Font&) { return assets::garbageMovie(true); }},
        {"oil.swf", [](const authoring::Font&) { return assets::oilMovie(); }},
        {"patron1.swf", [](const authoring::Font&) { return assets::patternMovie(1); }},
        {"patron2.swf", [](const authoring::Font&) { return assets::patternMovie(2); }},
        {"patron3.swf", [](const authoring::Font&) { return assets::patternMovie(3); }},
        {"patron4.swf", [](const authoring::Font&) { return assets::patternMovie(4); }},
        {"patron5.swf", [](const authoring::Font&) { return assets::patternMovie(5); }},
        {"win.swf", assets::winMovie},
        {"testObstacle.swf", [](const authoring::Font&) { return assets::testObstacleMovie(); }},
    };
    auto it = movies.find(file);
    if (it == movies.end())
    {
        // A file name the table does not know stops the build rather than writing an empty movie.
        throw lang::Error(file + ": no movie source");
    }
    return it->second(font);
}

authoring::Canvas pictureFor(const std::string& file, const authoring::Font& font)
{
    // Same lookup scheme as movieFor, for the picture builders.
    static const std::map<std::string, std::function<authoring::Canvas(const authoring::Font&)>> pictures = {
        {"color_wheel.k", [](const authoring::Font&) { return assets::colorWheelPicture(); }},
        {"kode.k", assets::kodePicture},
        {"background.k", [](const authoring::Font&) { return assets::backgroundPicture(); }},
        {"inicio.k", assets::titlePicture},
        {"tuto.k", assets::tutorialPicture},
    };
    auto it = pictures.find(file);
    if (it == pictures.end())
    {
        throw lang::Error(file + ": no picture source");
    }
    return it->second(font);
}

// Frames worth looking at for each movie, and how to frame them.
std::vector<std::pair<std::string, authoring::Canvas>> previewsOf(const std::string& file,
                                                                  const authoring::Movie& movie)
{
    MoviePreview preview(movie);
    using View = MoviePreview::View;
    std::vector<std::pair<std::string, authoring::Canvas>> out;
    // Each call appends one contact sheet of the given frames, named by suffix, in call order.
    auto add = [&](const std::string& suffix, const View& v, const std::vector<int32_t>& frames)
    { out.emplace_back(suffix, preview.sheet(v, frames)); };
    // Evenly spread sample frames using integer division; for 30 frames this gives {0, 10, 20,
    // 29}, and for a single frame it gives {0, 0, 0, 0}.
    const std::vector<int32_t> four = {0, preview.frameCount(-1) / 3, 2 * preview.frameCount(-1) / 3,
                                       preview.frameCount(-1) - 1};
    if (file == "cangre.swf")
    {
        add("", View{120, 140, 150, 3, 280, 280}, {0, 4, 10, 16, 24, 30, 36, 44});
        add("_jet", View{100, 60, 40, 4, 120, 160}, {0, 2, 4, 5, 6, 7, 9, 11, 14, 15, 16, 17});
        add("_skins", View{101, 150, 150, 3, 300, 300}, {0, 1, 2});
    }
    else if (file == "garbage.swf" || file == "garbage2.swf")
    {
        add("", View{10, 130, 130, 1.1, 260, 260}, {0, 3, 6, 8, 10, 12, 15, 20});
    }
    else if (file == "oil.swf")
    {
        add("", View{-1, 330, 10, 0.45, 400, 345}, {0, 1, 2, 3});
    }
    else if (file == "death.swf" || file == "caracol.swf")
    {
        // The last frame is appended so the sheet ends on the movie's final pose, whatever its
        // length.
        add("", View{-1, 130, 130, 2, 260, 260}, {0, 2, 4, 6, 9, 12, 16, preview.frameCount(-1) - 1});
    }
    else if (preview.frameCount(-1) == 1)
    {
        // Still movies get one larger view of their only frame instead of four copies of it.
        add("", View{-1, 0, 0, 0.5, 640, 360}, {0});
    }
    else
    {
        add("", View{-1, 0, 0, 0.25, 320, 180}, four);
    }
    return out;
}

} // namespace

Product produce(const AssetEntry& entry, const std::string& fontFile)
{
    Product out;
    // Fonts and sounds return before the static Font below is built, so they never need to load
    // it.
    if (entry.kind == "font")
    {
        out.bytes = readFile(fontFile);
        return out;
    }
    if (entry.kind == "sound")
    {
        authoring::StereoSound s = assets::sound(entry.name);
        out.seconds = s.seconds();
        out.peak = s.peak();
        out.bytes = authoring::encodeWav(s);
        return out;
    }
    // Built once, from the fontFile of the first call that reaches this line, and kept for all
    // later calls.
    static const authoring::Font font(fontFile);
    if (entry.kind == "image")
    {
        authoring::Canvas c = pictureFor(entry.file, font);
        // The built canvas must match the list; for example, a 640x360 canvas against a 320x180
        // entry raises an error showing both sizes.
        if (c.width() != entry.width || c.height() != entry.height)
        {
            throw lang::Error(lang::cat(entry.file, ": the picture is ", c.width(), "x", c.height(),
                                        " but the asset list says ", entry.width, "x", entry.height));
        }
        // Encoded before the canvas is moved into previews, since c is left empty after the move.
        out.bytes = authoring::encodeK(c);
        out.previews.emplace_back("", std::move(c));
        return out;
    }
    // Every kind other than font, sound and image is treated as a movie.
    authoring::Movie movie = movieFor(entry.file, font);
    // Checked before serialising, so a movie that breaks a rule never reaches bytes or previews.
    checkMovie(entry.file, movie);
    out.bytes = movie.bytes();
    out.previews = previewsOf(entry.file, movie);
    return out;
}

} // namespace generator
