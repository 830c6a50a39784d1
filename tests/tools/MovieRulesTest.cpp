// The generator's checks: every real source passes, and broken sources fail naming the asset and the rule.
#include "generator/AssetList.h"
#include "generator/MovieRules.h"

#include "assets/Content.h"

#include "kit/TempFolder.h"
#include "lang/Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace
{

using authoring::Matrix;
using authoring::Movie;
using authoring::Timeline;

// Returns checkMovie's error text, or an empty string when every check passes, so that tests can
// compare the messages.
std::string failure(const std::string& file, const Movie& movie)
{
    try
    {
        generator::checkMovie(file, movie);
    }
    catch (const lang::Error& e)
    {
        return e.what();
    }
    return "";
}

TEST(MovieRules, EveryMovieSourcePasses)
{
    authoring::Font font(ZV_DEJAVU_SANS);
    // Each file name goes to checkMovie with its movie, and the rules named in the messages below
    // depend on that name.
    const std::vector<std::pair<std::string, std::function<Movie()>>> movies = {
        {"cangre.swf", assets::cangreMovie},
        {"death.swf", assets::deathMovie},
        {"oil.swf", assets::oilMovie},
        {"caracol.swf", assets::caracolMovie},
        {"flash.swf", assets::flashMovie},
        {"patron1.swf", [] { return assets::patternMovie(1); }},
        {"patron5.swf", [] { return assets::patternMovie(5); }},
        {"testObstacle.swf", assets::testObstacleMovie},
        {"garbage2.swf", [] { return assets::garbageMovie(true); }},
        {"gameOver.swf", [&] { return assets::gameOverMovie(font); }},
        {"win.swf", [&] { return assets::winMovie(font); }},
    };
    for (const auto& [file, make] : movies)
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(failure(file, make()), "");
    }
}

// A pattern with one marker; 'angle' rotates the marker, 'name' names it.
Movie pattern(double angle, const std::string& name)
{
    // Shape 1 is a 100 by 200 magenta rectangle. Sprite 2, the marker, shows it at depth 1. Sprite
    // 3, the container, places the marker at depth 1 at x 200 under the given name, and the main
    // timeline places the container at depth 1.
    Movie m;
    authoring::Shape rect;
    rect.fill(authoring::Path::rect(0, 0, 100, 200), {255, 0, 255, 255});
    m.defineShape(1, rect);
    m.defineSprite(2, Timeline().place(1, 1, Matrix::translate(0, 0)).showFrame());
    // An angle of zero uses a plain move, so no rotation is written at all.
    Matrix at = angle == 0 ? Matrix::translate(200, 0) : Matrix::transform(200, 0, 1, 1, angle);
    m.defineSprite(3, Timeline().place(1, 2, at, name).showFrame());
    m.main().place(1, 3, Matrix::translate(0, 0)).showFrame();
    return m;
}

// A debris movie whose piece has the given labels.
Movie debris(const std::vector<std::string>& labels)
{
    // Each label gets a frame of its own, and only the first of them places the 10 by 10 shape.
    // This size is what makes the size rule in the last case fail.
    Movie m;
    authoring::Shape s;
    s.fill(authoring::Path::rect(0, 0, 10, 10), {});
    m.defineShape(1, s);
    Timeline piece;
    for (size_t i = 0; i < labels.size(); ++i)
    {
        piece.label(labels[i]);
        if (i == 0)
        {
            piece.place(1, 1, Matrix::translate(0, 0));
        }
        piece.showFrame();
    }
    m.defineSprite(2, piece);
    m.main().place(1, 2, Matrix::translate(0, 0)).showFrame();
    return m;
}

TEST(MovieRules, BrokenSourcesNameTheAssetAndTheRule)
{
    struct Case
    {
        std::string file;
        Movie movie;
        std::string message;
    };
    // The container moves 5 pixels away from the identity.
    Movie offsetContainer = pattern(0, "collision");
    offsetContainer.main() = Timeline().place(1, 3, Matrix::translate(5, 0)).showFrame();
    Movie removal = debris({"idle", "start", "loop"});
    // Nothing was ever placed at depth 4.
    removal.main().remove(4);
    Movie rotateOnly = debris({"idle", "start", "loop"});
    Matrix turn = Matrix::transform(0, 0, 1, 1, 0.5);
    // Clearing hasScale makes the rotation be written without its scale.
    turn.hasScale = false;
    rotateOnly.main().modify(1, turn).showFrame();
    Movie slow = debris({"idle", "start", "loop"});
    // The rules require 30 frames per second.
    slow.setFrameRate(24);
    // Stone over the marker's box but for its chamfered free end.
    Movie chamfered = pattern(0, "collision");
    authoring::Shape stone;
    // The stone covers the marker's box from x 200 to 300 and from y 0 to 200, apart from the
    // corner cut between (300, 190) and (290, 200). The uncovered point that gets reported lies in
    // that cut corner.
    stone.fill(authoring::Path::polygon({{200, -40}, {300, -40}, {300, 190}, {290, 200}, {200, 200}}),
               {110, 110, 120, 255});
    chamfered.defineShape(4, stone);
    // The container sits at depth 1, and the stone covers it from depth 2.
    chamfered.main() = Timeline().place(1, 3, Matrix::translate(0, 0)).place(2, 4, Matrix::translate(0, 0)).showFrame();

    // Some messages go on past the part given here, such as the full label list or the exact
    // point.
    const Case cases[] = {
        {"patron1.swf", pattern(0.3, "collision"), "patron1.swf: marker \"collision\" at depth 1 must not be rotated"},
        {"patron2.swf", pattern(0, "Collision"), "patron2.swf: marker \"Collision\" at depth 1 must be named"},
        {"patron3.swf", offsetContainer, "patron3.swf: the marker container must be placed at the identity"},
        {"garbage.swf", debris({"idle", "start"}), "garbage.swf: the debris piece lacks the label \"loop\""},
        {"garbage.swf", debris({"idle", "loop", "start"}),
         "garbage.swf: the debris piece must have exactly the labels"},
        {"garbage2.swf", removal, "garbage2.swf: main timeline: removal of the empty depth 4"},
        {"garbage.swf", rotateOnly, "garbage.swf: main timeline: a rotation at depth 1 is written without its scale"},
        {"garbage.swf", slow, "garbage.swf: the frame rate must be 30"},
        {"cangre.swf", debris({"idle"}), "cangre.swf: the body clip lacks the label \"woosh_izq\""},
        {"patron4.swf", chamfered, "patron4.swf: the art leaves marker \"collision\" at depth 1 uncovered at (299, 19"},
        {"garbage.swf", debris({"idle", "start", "loop"}),
         "garbage.swf: the debris piece must measure 80 to 100 pixels across, not 10 by 10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file + " / " + c.message);
        // Only the start of the error text has to match each expected message.
        EXPECT_EQ(failure(c.file, c.movie).substr(0, c.message.size()), c.message);
    }
}

TEST(AssetList, ListsTheCatalogueInOrderAndRejectsBadLines)
{
    // The real catalogue is read, and its order is part of what is checked: patron2 comes before
    // patron1.
    auto entries = generator::readAssetList(ZV_ASSET_LIST);
    ASSERT_EQ(entries.size(), 33u);
    EXPECT_EQ(entries[2].name, "background");
    EXPECT_EQ(entries[2].width, 2840);
    EXPECT_EQ(entries[2].height, 864);
    EXPECT_EQ(entries[24].name, "patron2_swf");
    EXPECT_EQ(entries[25].name, "patron1_swf");
    EXPECT_EQ(entries.back().file, "mainfont.ttf");

    const kit::TempFolder folder("zv-asset-list");
    const std::string path = (folder / "bad.list").string();
    // Each line is malformed. The two sound lines have one field too few and one field too many.
    for (const char* bad : {"image a a.k 10\n", "sprite a a.x\n", "sound a\n", "sound a a.wav extra\n"})
    {
        SCOPED_TRACE(bad);
        // The file is rewritten for each case, and each version starts with a comment line, so
        // that a comment alone is never the reason for the failure.
        std::ofstream(path) << "# comment\n" << bad;
        EXPECT_THROW(generator::readAssetList(path), lang::Error);
    }
}

} // namespace
