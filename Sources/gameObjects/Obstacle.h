#pragma once

#include <memory>
#include <vector>

class b2Body;

namespace com::gEngine::display
{
class Layer;
}

namespace gameObjects
{

class Garbage;

// One placed pattern: its static boxes, its display layer (the pattern movie over its debris) and its
// garbage clusters.
class Obstacle
{
public:
    std::vector<b2Body*> collision;
    std::shared_ptr<com::gEngine::display::Layer> displays;
    // Pixels.
    double posX = 0;
    // The clusters made from this pattern's markers; they end with it.
    std::vector<std::shared_ptr<Garbage>> garbage;

    // Takes the pattern down: the layer leaves its parent, every box leaves the world, and each cluster
    // loses its box (a never-hit one would otherwise stay as an invisible solid box) and dies. Outside the
    // physics step only.
    void destroy();
};

} // namespace gameObjects
