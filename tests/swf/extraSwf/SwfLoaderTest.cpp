#include "swf/SwfGpuFixture.h"

#include "extraSwf/SwfLoader.h"
#include "kha/Assets.h"
#include "kit/Errors.h"
#include "kit/TempFolder.h"
#include "lang/Error.h"

#include <fstream>

using namespace swfgpu;
using extraSwf::SwfLoader;

namespace
{

class SwfLoading : public SwfGpuTest
{
protected:
    void SetUp() override
    {
        SwfGpuTest::SetUp();
        kha::Assets::reset();
        authoring::Movie movie;
        movie.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 0, 0)));
        movie.main().place(1, 1, authoring::Matrix::translate(0, 0)).showFrame();
        const auto bytes = movie.bytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        kha::Assets::blobs.add(kha::AssetDescription{"probe_swf", {path}, "blob"});
        kha::Assets::blobs.add(kha::AssetDescription{"lost_swf", {"lost-movie.swf"}, "blob"});
    }

    void TearDown() override
    {
        kha::Assets::reset();
        SwfGpuTest::TearDown();
    }

    // Files of this process's own, since tests run side by side from the same working folder.
    kit::TempFolder folder{"zv-swf-loader"};
    std::string path = (folder / "probe.swf").string();
};

} // namespace

TEST_F(SwfLoading, DefaultsAreTheImportersDefaults)
{
    const SwfLoader loader("cangre_swf");
    EXPECT_EQ("cangre_swf", loader.name);
    EXPECT_EQ(4.0, loader.optimize);
    EXPECT_EQ(0.1, loader.scale);
    EXPECT_FALSE(loader.bake);
}

TEST_F(SwfLoading, LoadRegistersReportsOnceThenReleasesTheBytes)
{
    SwfLoader loader("probe_swf", 2.0);
    int32_t reports = 0;
    bool loadedWhenReported = false;
    loader.load(
        [&]
        {
            ++reports;
            loadedWhenReported = kha::Assets::blobs.get("probe_swf") != nullptr;
        });
    EXPECT_EQ(1, reports);
    EXPECT_TRUE(loadedWhenReported) << "the bytes go after the report";
    EXPECT_EQ(nullptr, kha::Assets::blobs.get("probe_swf"));
    EXPECT_NE(nullptr, SwfDB::get_i()->getData("probe_swf")->getShape(1));
    loader.unload();
    EXPECT_NO_THROW(SwfDB::get_i()->getData("probe_swf")) << "unload leaves the movie to the registry";
}

TEST_F(SwfLoading, MissingMovieIsAnErrorNamingIt)
{
    SwfLoader lost("lost_swf");
    const std::string error = kit::errorOf([&] { lost.load([] {}); });
    EXPECT_NE(std::string::npos, error.find("lost-movie.swf")) << error;
    SwfLoader unknown("nowhere_swf");
    EXPECT_NE(std::string::npos, kit::errorOf([&] { unknown.load([] {}); }).find("nowhere_swf"));
    EXPECT_TRUE(SwfDB::get_i()->animations.empty());
}

TEST_F(SwfLoading, ImportErrorsNameTheMovieAndNothingIsReported)
{
    const std::string broken = (folder / "broken.swf").string();
    std::ofstream(broken, std::ios::binary) << "FWS";
    kha::Assets::blobs.add(kha::AssetDescription{"broken_swf", {broken}, "blob"});
    SwfLoader loader("broken_swf");
    bool reported = false;
    const std::string error = kit::errorOf([&] { loader.load([&] { reported = true; }); });
    EXPECT_EQ(0u, error.find("SWF movie broken_swf: ")) << error;
    EXPECT_FALSE(reported);

    // An error of the caller's own report is not put on the movie.
    SwfLoader probe("probe_swf");
    const std::string own = kit::errorOf([&] { probe.load([] { throw lang::Error("the caller's"); }); });
    EXPECT_EQ("the caller's", own);
}
