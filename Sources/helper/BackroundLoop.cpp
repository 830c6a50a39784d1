#include "helper/BackroundLoop.h"

#include "com/gEngine/display/BasicSprite.h"
#include "lang/Error.h"

#include <cmath>

namespace helper
{

namespace
{

double firstTileWidth(const std::vector<std::shared_ptr<com::gEngine::display::BasicSprite>>& items)
{
    auto area = items.empty() ? nullptr : items[0]->localDrawArea();
    if (!area)
    {
        throw lang::Error("BackroundLoop needs a first tile showing a frame");
    }
    return area->maxX - area->minX;
}

} // namespace

BackroundLoop::BackroundLoop(std::vector<std::shared_ptr<com::gEngine::display::BasicSprite>> items, double overlap)
    : width(firstTileWidth(items) - overlap), mItems(std::move(items))
{
}

void BackroundLoop::setPos(double x)
{
    // Whole widths counted downwards, so that the tiles also cover a view left of the origin.
    const double k = std::floor(x / width);
    for (std::size_t index = 0; index < mItems.size(); ++index)
    {
        mItems[index]->x = static_cast<float>((k - 1 + static_cast<double>(index)) * width);
    }
}

} // namespace helper
