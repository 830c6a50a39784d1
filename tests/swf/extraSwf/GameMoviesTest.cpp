/*
 * Renders every movie of the asset list, and every symbol of the crab movie, into PNG sheets in a
 * swf-previews folder beside the game folder, expecting each to draw something. It also switches a
 * simulation between a level state and an empty state a hundred times, checking that the count of
 * live GL objects returns to the same values. SetUp starts the engine through the base fixture and
 * only then declares the listed movies as blob assets. picture lays frames out on the stage and
 * reads the buffer back. MovieState hands a SwfLoader per movie to the batch it is given and puts
 * each movie's main timeline on its stage in init.
 */
#include "swf/SwfGpuFixture.h"

#include "authoring/Canvas.h"
#include "authoring/ImageFiles.h"
#include "com/framework/Simulation.h"
#include "com/framework/utils/State.h"
#include "com/loading/Resources.h"
#include "extraSwf/SwfLoader.h"
#include "kha/Assets.h"
#include "kha/GlObject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace swfgpu;

namespace
{

struct MovieFile
{
    // The asset name that loaders and the registry look movies up by.
    std::string name;
    // The path as written in the list; the asset system resolves it.
    std::string file;
};

// The movies of the asset list (kind "blob").
std::vector<MovieFile> gameMovies()
{
    // If the list cannot be opened the loop reads nothing and the result is empty, which the first
    // test refuses.
    std::ifstream list(std::string(ZV_SOURCE_DIR) + "/assets/assets.list");
    std::vector<MovieFile> movies;
    std::string line;
    while (std::getline(list, line))
    {
        std::istringstream fields(line);
        std::string kind;
        MovieFile movie;
        // A line needs at least three whitespace-separated fields, and anything after the third is
        // ignored. For example "blob cangre_swf x.swf" gives {cangre_swf, x.swf}, while a shorter
        // line or another kind is skipped.
        if (fields >> kind >> movie.name >> movie.file && kind == "blob")
        {
            movies.push_back(movie);
        }
    }
    return movies;
}

void declareMovies()
{
    for (const MovieFile& movie : gameMovies())
    {
        // Declared as blob assets so that SwfLoader, which takes only a name, can find the bytes.
        kha::Assets::blobs.add(kha::AssetDescription{movie.name, {movie.file}, "blob"});
    }
}

// The level's movies, in the order its batch loads them.
const std::vector<std::string> kLevelMovies = {"cangre_swf",  "patron1_swf", "patron2_swf", "patron3_swf",
                                               "patron4_swf", "patron5_swf", "garbage_swf", "oil_swf",
                                               "caracol_swf", "flash_swf",   "death_swf"};

class GameMovies : public SwfGpuTest
{
protected:
    void SetUp() override
    {
        SwfGpuTest::SetUp();
        // Cleared before declaring, so each test sees only the listed movies.
        kha::Assets::reset();
        declareMovies();
    }

    void TearDown() override
    {
        // The state test installs a simulation; it is dropped before the base fixture clears the
        // registry and the engine.
        com::framework::Simulation::i.reset();
        kha::Assets::reset();
        SwfGpuTest::TearDown();
    }

    // Draws up to four frames of the symbol side by side, each fitted into its quarter of the screen over a
    // light grey ground, and writes the picture as a PNG. Returns the pixels that differ from the ground.
    int64_t picture(const std::string& movie, int32_t id, const std::string& file)
    {
        constexpr int32_t kGround = 200;
        // Built only to read the frame count; it is never added to the stage.
        auto clip = std::make_shared<Sprite>(movie, id);
        const int32_t frames = clip->timeline.totalFrames;
        // At most four cells. A symbol of no frames gives no cell, so the sheet is plain ground
        // and the count is 0.
        const int32_t cells = std::min(frames, 4);
        std::vector<uint8_t> sheet;
        for (int32_t cell = 0; cell < cells; ++cell)
        {
            auto shown = std::make_shared<Sprite>(movie, id);
            // Frames are spread evenly: with 10 frames and 4 cells they are 0, 2, 5 and 7.
            shown->timeline.gotoAndStop(cell * frames / cells);
            // A zero step applies the chosen frame without advancing it.
            shown->update(0);
            root->addChild(shown);
            renderStage();
            // The bounds are read right after this render, while the clip is still unscaled at the
            // root's origin.
            const com::helpers::MinMax bounds = shown->minMax;
            const float width = bounds.max.x - bounds.min.x;
            const float height = bounds.max.y - bounds.min.y;
            if (width > 0 && height > 0)
            {
                const float cellWidth = 1280.0f / static_cast<float>(cells);
                // The image fits its cell with a 10-pixel margin each side and a 20-pixel margin
                // top and bottom, enlarged at most four times. For example, 4 cells (320 wide) and
                // a 100 by 50 symbol give min(3, 13.6, 4) = 3.
                const float scale = std::min({(cellWidth - 20) / width, 680 / height, 4.0f});
                shown->scaleX = shown->scaleY = scale;
                // Centres the scaled bounds on the cell's centre: cell 0 of 320, min.x 0, width
                // 100, scale 3 gives 160 - 150 = 10.
                shown->x = cellWidth * (static_cast<float>(cell) + 0.5f) - scale * (bounds.min.x + width / 2);
                shown->y = 360 - scale * (bounds.min.y + height / 2);
            }
            else
            {
                // A frame with empty bounds cannot be fitted, so it is hidden rather than drawn
                // unscaled.
                shown->visible = false;
            }
        }
        // The final render shows all cells together over the grey ground.
        renderStage(kha::Color::fromBytes(kGround, kGround, kGround));
        // Emptied so that the next picture starts from a bare root.
        root->mChildren.clear();
        authoring::Canvas canvas(1280, 720);
        int64_t drawn = 0;
        for (int32_t y = 0; y < 720; ++y)
        {
            for (int32_t x = 0; x < 1280; ++x)
            {
                // Sampled through virtual-screen coordinates, so the PNG is 1280 by 720 whatever
                // the buffer's scale.
                const kit::Rgba p = at(x, y);
                canvas.set(x, y, rgba(p.r, p.g, p.b, 255));
                // A pixel counts if any colour channel differs from the ground; alpha is not
                // compared.
                drawn += (p.r != kGround || p.g != kGround || p.b != kGround) ? 1 : 0;
            }
        }
        const std::vector<uint8_t> png = authoring::encodePng(canvas);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return drawn;
    }
};

// A state that loads the level's movies as the level does and shows each one's main timeline.
class MovieState : public com::framework::utils::State
{
public:
    explicit MovieState(std::vector<std::string> movies_) : movies(std::move(movies_)) {}

    // May be empty, which gives a state that loads and shows nothing.
    std::vector<std::string> movies;

    void load(std::shared_ptr<com::loading::Resources> batch) override
    {
        for (const std::string& movie : movies)
        {
            // Each movie is imported with optimize 2.0 and scale 0.1, the same values the first
            // test passes to SwfLoader.
            batch->add(std::make_shared<extraSwf::SwfLoader>(movie, 2.0, 0.1));
        }
    }

    void init() override
    {
        for (const std::string& movie : movies)
        {
            // The one-argument Sprite shows the movie's main timeline.
            stage->addChild(std::make_shared<Sprite>(movie));
        }
    }
};

} // namespace

TEST_F(GameMovies, EveryMovieAndEveryCrabSymbolRendersIntoAPicture)
{
    const std::filesystem::path folder = std::filesystem::path(ZV_GAME_DIR).parent_path() / "swf-previews";
    std::filesystem::create_directories(folder);
    const auto movies = gameMovies();
    ASSERT_FALSE(movies.empty());
    for (const MovieFile& movie : movies)
    {
        SCOPED_TRACE(movie.name);
        // Loaded directly rather than through a simulation; the completion report does nothing.
        extraSwf::SwfLoader(movie.name, 2.0, 0.1).load([] {});
        // Id -1 is the main timeline.
        EXPECT_LT(0, picture(movie.name, -1, (folder / (movie.name + ".png")).string())) << "draws something";
    }
    for (const auto& [id, symbol] : SwfDB::get_i()->getData("cangre_swf")->sprites)
    {
        // Negative ids are skipped; the main timeline, -1, was pictured above.
        if (id < 0)
        {
            continue;
        }
        SCOPED_TRACE(id);
        // For example, symbol 12 named "walk" is written as cangre_swf-12-walk.png.
        const std::string file = "cangre_swf-" + std::to_string(id) + "-" + symbol->name + ".png";
        EXPECT_LT(0, picture("cangre_swf", id, (folder / file).string()));
    }
}

TEST_F(GameMovies, HundredStateChangesWithTheLevelsMoviesGiveEveryGlObjectBack)
{
    auto simulation = std::make_shared<com::framework::Simulation>(nullptr, 1280, 720);
    com::framework::Simulation::i = simulation;
    // The states load through this batch.
    simulation->mResources = std::make_shared<com::loading::Resources>();
    auto level = [] { return std::make_shared<MovieState>(kLevelMovies); };
    auto empty = [] { return std::make_shared<MovieState>(std::vector<std::string>{}); };
    simulation->loadState(level());
    // One level load and render come before the baseline, so that the SWF painters created on
    // first use count in every measurement.
    GEngine::i->mStage->render();
    // The shared SWF painters exist from here on; everything else belongs to a state.
    simulation->loadState(empty());
    // The baseline is the GL object count with the empty state shown.
    const int64_t between = kha::GlObject::liveCount();
    int64_t showing = -1;
    for (int32_t change = 0; change < 100; ++change)
    {
        // Even changes load the level and odd ones the empty state, so the loop ends on the empty
        // state after 50 level loads.
        simulation->loadState(change % 2 == 0 ? level() : empty());
        GEngine::i->mStage->render();
        if (change % 2 == 0)
        {
            if (showing < 0)
            {
                // The first level count is the reference for all later ones, and it must exceed
                // the baseline.
                showing = kha::GlObject::liveCount();
                EXPECT_LT(between, showing);
            }
            ASSERT_EQ(showing, kha::GlObject::liveCount()) << "showing the level, change " << change;
            // Repeated loads leave exactly the 11 level movies in the registry and never add
            // duplicates.
            ASSERT_EQ(kLevelMovies.size(), SwfDB::get_i()->animations.size());
        }
        else
        {
            ASSERT_EQ(between, kha::GlObject::liveCount()) << "after leaving the level, change " << change;
        }
    }
    // Across all the loads, the registry is registered as a resource handler exactly once.
    ASSERT_EQ(1u, std::count(simulation->resourcesHandlers.begin(), simulation->resourcesHandlers.end(),
                             std::static_pointer_cast<com::loading::ResourceHandler>(SwfDB::get_i())));
}
