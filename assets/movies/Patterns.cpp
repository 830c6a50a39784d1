// Obstacle patterns. Each movie's first clip is a marker container at the identity; its child clips are the
// invisible markers the level turns into physics boxes ("collision": a stone pillar, "garbage": a breakable
// junk cluster whose debris is its art). Stone art on the main timeline matches every collision marker.
//
// Movie coordinates: x from 0, y from 0 (screen top) to 720 (screen bottom); the walls' faces are at 5
// and 715. Boxes are x0, y0, width, height in pixels.
#include "assets/Content.h"
#include "assets/art/Palette.h"
#include "assets/art/Shapes.h"

#include <cmath>

namespace assets
{

using authoring::Matrix;
using authoring::Path;
using authoring::Point;
using authoring::Timeline;
namespace pal = palette;

namespace
{

struct Box
{
    double x, y, w, h;
};

struct Marker
{
    const char* name;
    Box box;
};

const std::vector<Marker> patternSources[5] = {
    {{"collision", {200, 0, 120, 420}}},
    {{"collision", {200, 300, 120, 420}}},
    {{"collision", {100, 0, 120, 260}}, {"collision", {100, 460, 120, 260}}},
    {{"collision", {150, 0, 100, 200}}, {"collision", {150, 520, 100, 200}}, {"garbage", {400, 200, 100, 320}}},
    {{"collision", {100, 0, 160, 300}}, {"garbage", {600, 300, 100, 415}}},
};

const std::vector<Marker> testObstacleSource = {
    {"collision", {100, 0, 100, 200}},
    {"garbage", {300, 300, 80, 120}},
    {"other", {500, 500, 60, 60}},
};

// A stone pillar over the box, running past the screen edge it touches, with block joints and moss.
Art pillarArt(const Box& b)
{
    bool fromTop = b.y <= 5;
    double top = fromTop ? -40 : b.y;
    double bottom = fromTop ? b.y + b.h : 760;
    double x0 = b.x;
    double x1 = b.x + b.w;
    // The outline is the collision box itself, run past the screen edge: the crab stops where the stone is.
    Art art{{Path::rect(x0, top, b.w, bottom - top), pal::stoneDark}};
    Path face = Path::polygon({{x0 + 6, top + (fromTop ? 0 : 6)},
                               {x1 - 10, top + (fromTop ? 0 : 6)},
                               {x1 - 10, bottom - (fromTop ? 6 : 0)},
                               {x0 + 6, bottom - (fromTop ? 6 : 0)}});
    art.push_back({face, pal::stone});
    art.push_back({Path::rect(x0 + 10, top, 10, bottom - top), pal::stoneLight});
    const double block = 60;
    int row = 0;
    for (double y = std::ceil(top / block) * block; y < bottom - 12; y += block, ++row)
    {
        if (y - top < 12)
        {
            continue;
        }
        art.push_back({Path::rect(x0 + 6, y, b.w - 16, 4), pal::stoneDark});
        double jx = x0 + (row % 2 == 0 ? b.w * 0.45 : b.w * 0.7);
        art.push_back({Path::rect(jx, y + 4, 4, std::min(block - 4, bottom - y - 10)), pal::stoneDark});
    }
    double mossY = fromTop ? bottom - 8 : top + 2;
    for (int i = 0; i < 4; ++i)
    {
        double mx = x0 + 14 + i * (b.w - 28) / 3;
        art.push_back({circle(mx, mossY + (i % 2) * 3, 7 + (i % 3) * 2), pal::moss});
    }
    return art;
}

authoring::Movie patternFrom(const std::vector<Marker>& markers)
{
    authoring::Movie movie;
    Timeline container;
    int32_t depth = 1;
    int32_t artId = 1;
    for (const Marker& m : markers)
    {
        // Marker symbol: one magenta rectangle at the identity whose bounds are exactly the box size.
        authoring::Shape rect;
        rect.fill(Path::rect(0, 0, m.box.w, m.box.h), pal::marker);
        rect.setBounds({0, static_cast<int32_t>(m.box.w * 20), 0, static_cast<int32_t>(m.box.h * 20)});
        const int32_t shapeId = 100 + depth;
        const int32_t symbolId = 200 + depth;
        movie.defineShape(shapeId, rect);
        Timeline marker;
        marker.place(1, shapeId, Matrix::translate(0, 0)).showFrame();
        movie.defineSprite(symbolId, marker);
        container.place(depth, symbolId, Matrix::translate(m.box.x, m.box.y), m.name);
        ++depth;
    }
    container.showFrame();
    movie.defineSprite(300, container);
    Timeline& main = movie.main();
    main.place(1, 300, Matrix::translate(0, 0), "markers");
    for (const Marker& m : markers)
    {
        if (std::string(m.name) == "collision")
        {
            movie.defineShape(artId, toShape(pillarArt(m.box)));
            main.place(10 + artId, artId, Matrix::translate(0, 0));
            ++artId;
        }
    }
    main.showFrame();
    return movie;
}

} // namespace

authoring::Movie patternMovie(int number)
{
    return patternFrom(patternSources[number - 1]);
}

authoring::Movie testObstacleMovie()
{
    return patternFrom(testObstacleSource);
}

} // namespace assets
