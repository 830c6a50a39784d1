#include "generator/Producers.h"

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
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw lang::Error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

authoring::Movie movieFor(const std::string& file, const authoring::Font& font)
{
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
        throw lang::Error(file + ": no movie source");
    }
    return it->second(font);
}

authoring::Canvas pictureFor(const std::string& file, const authoring::Font& font)
{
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

} // namespace

Product produce(const AssetEntry& entry, const std::string& fontFile)
{
    Product out;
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
    static const authoring::Font font(fontFile);
    if (entry.kind == "image")
    {
        authoring::Canvas c = pictureFor(entry.file, font);
        if (c.width() != entry.width || c.height() != entry.height)
        {
            throw lang::Error(lang::cat(entry.file, ": the picture is ", c.width(), "x", c.height(),
                                        " but the asset list says ", entry.width, "x", entry.height));
        }
        out.bytes = authoring::encodeK(c);
        out.picture = std::move(c);
        return out;
    }
    authoring::Movie movie = movieFor(entry.file, font);
    checkMovie(entry.file, movie);
    out.bytes = movie.bytes();
    return out;
}

} // namespace generator
