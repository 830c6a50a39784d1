/*
 * Spawns obstacle patterns ahead of the generator's x and destroys them once they fall behind.
 * Each pattern is a randomly chosen "patron<n>_swf" movie whose first child clip holds hidden
 * markers. "collision" markers become static boxes, and "garbage" markers become kinematic boxes,
 * each with a Garbage cluster of debris movies. Every pattern gets its own layer under the
 * generator's layer and is tracked in obstacles, and its destroy takes down the boxes, the layer
 * and the clusters together. Clusters are also added as children of the generator entity.
 */
#include "gameObjects/ObstacleGenerator.h"

#include "Global.h"
#include "com/gEngine/display/Layer.h"
#include "com/helpers/MinMax.h"
#include "extraSwf/display/Sprite.h"
#include "gameObjects/Garbage.h"
#include "gameObjects/Obstacle.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <cmath>
#include <numbers>

namespace gameObjects
{

namespace
{

using extraSwf::display::Sprite;

// The pattern's top edge lies on the top of the screen.
constexpr double TOP = -360.0;

// Computed in double from the area's two corners.
double widthOf(const com::helpers::MinMax& area)
{
    return static_cast<double>(area.max.x) - static_cast<double>(area.min.x);
}

double heightOf(const com::helpers::MinMax& area)
{
    return static_cast<double>(area.max.y) - static_cast<double>(area.min.y);
}

// Infinite or NaN boxes must never reach the physics.
void checkArea(const com::helpers::MinMax& area, const std::string& movie, const std::string& marker)
{
    const double w = widthOf(area);
    const double h = heightOf(area);
    // Zero or negative extents are refused, as well as non-finite ones.
    if (!std::isfinite(area.min.x) || !std::isfinite(area.min.y) || !std::isfinite(w) || !std::isfinite(h) || w <= 0 ||
        h <= 0)
    {
        throw lang::Error(lang::cat("movie ", movie, ": marker ", marker, " has an empty or non-finite area"));
    }
}

} // namespace

ObstacleGenerator::ObstacleGenerator(std::shared_ptr<com::gEngine::display::Layer> layer_, double intervals_)
    : layer(std::move(layer_)), intervals(intervals_)
{
}

ObstacleGenerator::~ObstacleGenerator() = default;

void ObstacleGenerator::update(double dt)
{
    Entity::update(dt);
    // One pattern per interval of travel: with intervals 800 and lastCreation 0, x must exceed
    // 800, and the new pattern goes one interval ahead, at x + 800.
    if (x - lastCreation > intervals)
    {
        create(x + intervals);
        // Set to the current x rather than the old value plus the interval, so a large step spawns
        // only one pattern.
        lastCreation = x;
    }
    // Walks backwards, so erasing keeps the indices not yet visited valid.
    for (auto k = static_cast<int32_t>(obstacles.size()) - 1; k >= 0; --k)
    {
        const auto& obstacle = obstacles[static_cast<size_t>(k)];
        // A pattern is destroyed once x is more than BEHIND pixels past the place it was put at.
        if (x - obstacle->posX > BEHIND)
        {
            obstacle->destroy();
            obstacles.erase(obstacles.begin() + k);
        }
    }
}

void ObstacleGenerator::create(double x_)
{
    createPattern(randomSprite(), x_);
}

void ObstacleGenerator::createPattern(const std::shared_ptr<Sprite>& pattern, double x_)
{
    auto obstacle = std::make_shared<Obstacle>();
    obstacle->posX = x_;
    obstacle->displays = std::make_shared<com::gEngine::display::Layer>();
    layer->addChild(obstacle->displays);

    // The position is set before the markers are read, because addGarbage places debris from
    // pattern.x and pattern.y.
    pattern->y = static_cast<float>(TOP);
    pattern->x = static_cast<float>(x_);
    auto markers = pattern->getMovieClipAt(0);
    if (!markers)
    {
        throw lang::Error(lang::cat("movie ", pattern->name, " has no marker clip"));
    }
    for (const auto& marker : markers->children)
    {
        // Every marker is hidden, including those with other names.
        marker->visible = false;
        // An unnamed marker reads as empty and is skipped.
        const std::string name = marker->instanceName.value_or("");
        if (name != "collision" && name != "garbage")
        {
            continue;
        }
        const com::helpers::MinMax area = marker->getArea();
        checkArea(area, pattern->name, name);
        const double w = widthOf(area);
        const double h = heightOf(area);
        if (name == "collision")
        {
            // createObstacle adds the marker's min corner and full extent back, so the body lands
            // on the marker's centre (see the trace there).
            obstacle->collision.push_back(createObstacle(area, x_ - w / 2, TOP - h / 2, b2_staticBody));
        }
        else
        {
            // The kinematic box is handed to the cluster, which destroys it on explosion or when
            // the obstacle is destroyed.
            addGarbage(*obstacle, *pattern, area, createObstacle(area, x_ - w / 2, TOP - h / 2, b2_kinematicBody));
        }
    }
    // Drawn over its debris.
    obstacle->displays->addChild(pattern);
    obstacles.push_back(obstacle);
}

void ObstacleGenerator::addGarbage(Obstacle& obstacle, const Sprite& pattern, const com::helpers::MinMax& area,
                                   b2Body* box)
{
    const double w = widthOf(area);
    const double h = heightOf(area);
    const double minX = area.min.x;
    const double minY = area.min.y;
    std::vector<std::shared_ptr<Sprite>> pieces;
    // Piece k sits k sixths of the marker's height below its top, near the horizontal centre, with
    // random offsets of up to 25 pixels sideways and 15 pixels up or down.
    for (int32_t k = 1; k <= DEBRIS_PIECES; ++k)
    {
        auto debris = std::make_shared<Sprite>("garbage_swf");
        const double r1 = Global::random();
        const double r2 = Global::random();
        const double r3 = Global::random();
        // r1 = 0.5 gives no horizontal offset: 50 * 0.5 - 25 = 0.
        debris->x = static_cast<float>(static_cast<double>(pattern.x) + minX + w / 2 + 50 * r1 - 25);
        debris->y = static_cast<float>(static_cast<double>(pattern.y) + minY + k * h / 6 + 30 * r2 - 15);
        // A random angle from 0 up to 2π.
        debris->set_rotation(2 * std::numbers::pi * r3);
        obstacle.displays->addChild(debris);
        pieces.push_back(debris);
    }
    auto cluster = std::make_shared<Garbage>(pieces, box);
    addChild(cluster);
    obstacle.garbage.push_back(cluster);
}

std::shared_ptr<Sprite> ObstacleGenerator::randomSprite()
{
    // For a random value that is at least 0 and below 1, n runs from 1 to PATTERNS; for example,
    // 0.42 with PATTERNS at 5 gives 1 + 2 = 3.
    const auto n = 1 + static_cast<int32_t>(Global::random() * PATTERNS);
    return std::make_shared<Sprite>(lang::cat("patron", n, "_swf"));
}

b2Body* ObstacleGenerator::createObstacle(const com::helpers::MinMax& area, double x_, double y, b2BodyType bodyType)
{
    const double w = widthOf(area);
    const double h = heightOf(area);
    const double minX = area.min.x;
    const double minY = area.min.y;
    b2BodyDef definition;
    definition.type = bodyType;
    // Centre of the marker: with x_ = 1000 - 20, min (100, 50) and size 40 by 20, x = 980 + 100 +
    // 40 = 1120 = 1000 + 100 + 20, and y = -370 + 50 + 20 = -300 = TOP + 50 + 10.
    definition.position.Set(static_cast<float>(Global::toMetres(x_ + minX + w)),
                            static_cast<float>(Global::toMetres(y + minY + h)));
    b2Body* body = Global::world->CreateBody(&definition);
    b2PolygonShape shape;
    // SetAsBox takes half extents and centres the box on the body's position.
    shape.SetAsBox(static_cast<float>(Global::toMetres(w / 2)), static_cast<float>(Global::toMetres(h / 2)));
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
    body->SetFixedRotation(false);
    body->ResetMassData();
    body->ResetMassData();
    return body;
}

} // namespace gameObjects
