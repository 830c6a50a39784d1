#pragma once

#include <memory>
#include <vector>

namespace com::gEngine::display
{
class BasicSprite;
}

namespace helper
{

// Keeps a row of equal tiles under the view: setPos puts them at k - 1, k and k + 1 tile widths (and so
// on for more tiles), k being how many whole widths lie below x. Only x is moved.
class BackroundLoop
{
public:
    // width = the first tile's current frame width minus overlap (pixels).
    explicit BackroundLoop(std::vector<std::shared_ptr<com::gEngine::display::BasicSprite>> items, double overlap = 0);

    double width;
    std::vector<std::shared_ptr<com::gEngine::display::BasicSprite>> mItems;

    // x in pixels; whole widths are counted downwards (floor), also for a negative x.
    void setPos(double x);
};

} // namespace helper
