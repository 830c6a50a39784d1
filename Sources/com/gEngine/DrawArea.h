#pragma once

#include <memory>

namespace com::gEngine
{

// The bounds of a frame, in the animation's own pixels. Nothing keeps min below max.
class DrawArea
{
public:
    // Declared in this order (maxY before maxX); the constructor takes min x, min y, max x, max y.
    double minX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    double maxX = 0.0;

    DrawArea() = default;
    DrawArea(double minX_, double minY_, double maxX_, double maxY_);

    std::shared_ptr<DrawArea> clone() const;

    double get_x() const { return minX; }
    double get_y() const { return minY; }
    double get_width() const { return maxX - minX; }
    double get_height() const { return maxY - minY; }
    // Moves the rectangle; its width is kept. Returns value.
    double set_x(double value);
    // Moves the rectangle; its height is kept. Returns value.
    double set_y(double value);
    // Returns the new maxX.
    double set_width(double value);
    // Returns the new maxY.
    double set_height(double value);
};

} // namespace com::gEngine
