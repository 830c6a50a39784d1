#pragma once

#include "com/framework/utils/Entity.h"

#include <box2d/box2d.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace com::gEngine::display
{
class Layer;
}
namespace com::helpers
{
class MinMax;
}
namespace extraSwf::display
{
class Sprite;
}

namespace gameObjects
{

class Obstacle;

// Places a random obstacle pattern (one of the five "patron<n>_swf" movies) intervals pixels ahead of the
// crab each time the crab has gone more than intervals past the last placement, and takes patterns down
// once the crab is more than 2000 pixels past them. A pattern's first child clip holds its hidden markers:
// "collision" becomes a static box, "garbage" a kinematic box with five "garbage_swf" debris pieces (a
// Garbage child of this generator). Randomness comes from Global::random.
class ObstacleGenerator : public com::framework::utils::Entity
{
public:
    static constexpr double BEHIND = 2000.0;
    static constexpr int32_t PATTERNS = 5;
    static constexpr int32_t DEBRIS_PIECES = 5;

    ObstacleGenerator(std::shared_ptr<com::gEngine::display::Layer> layer_, double intervals_);
    ~ObstacleGenerator() override;

    // The crab's x in pixels; the level writes it every tick.
    double x = 0;
    std::shared_ptr<com::gEngine::display::Layer> layer;
    double intervals;
    double lastCreation = -std::numeric_limits<double>::infinity();
    // Oldest first.
    std::vector<std::shared_ptr<Obstacle>> obstacles;

    void update(double dt) override;
    // Builds a pattern at x (pixels). Raises an error naming the movie and the marker for a pattern without a
    // marker clip, a marker with an empty or non-finite area, or debris without a clip.
    void create(double x_);
    // create with a given pattern movie.
    void createPattern(const std::shared_ptr<extraSwf::display::Sprite>& pattern, double x_);
    std::shared_ptr<extraSwf::display::Sprite> randomSprite();
    // A body of the area's size whose centre lies at (x + min x + w, y + min y + h) pixels, w and h the
    // area's width and height; density 1.
    b2Body* createObstacle(const com::helpers::MinMax& area, double x_, double y, b2BodyType bodyType);
    void setPos(double x_) { x = x_; }

private:
    void addGarbage(Obstacle& obstacle, const extraSwf::display::Sprite& pattern, const com::helpers::MinMax& area,
                    b2Body* box);
};

} // namespace gameObjects
