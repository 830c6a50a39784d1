/*
 * Holds a frame's bounds as min and max corners; the getters derive width and height from them.
 */
#include "com/gEngine/DrawArea.h"

namespace com::gEngine
{

DrawArea::DrawArea(double minX_, double minY_, double maxX_, double maxY_)
    : minX(minX_), minY(minY_), maxY(maxY_), maxX(maxX_)
{
}

std::shared_ptr<DrawArea> DrawArea::clone() const
{
    return std::make_shared<DrawArea>(minX, minY, maxX, maxY);
}

double DrawArea::set_x(double value)
{
    // Shifts max by the same step: with min 10 and max 50, set_x(30) gives max 70, and the width
    // stays 40.
    maxX = maxX + (value - minX);
    minX = value;
    return value;
}

double DrawArea::set_y(double value)
{
    maxY = maxY + (value - minY);
    minY = value;
    return value;
}

double DrawArea::set_width(double value)
{
    maxX = minX + value;
    return maxX;
}

double DrawArea::set_height(double value)
{
    maxY = minY + value;
    return maxY;
}

} // namespace com::gEngine
