/*
 * Drives the game like a player, using a seeded mt19937_64. playFrame flips each jet key at
 * random, presses Space on every thirtieth frame and runs the caller's frame function in between.
 * census reads counts and finiteness checks from the current Gamestate, and callers can fold
 * several results with keepLargest to track peaks over a run.
 */
#pragma once

#include "Global.h"
#include "com/framework/Simulation.h"
#include "com/gEngine/display/Layer.h"
#include "extraSwf/display/Sprite.h"
#include "gameObjects/ObstacleGenerator.h"
#include "gameObjects/Oil.h"
#include "gameObjects/Player.h"
#include "gameObjects/PowerUp.h"
#include "kha/input/Keyboard.h"
#include "states/Gamestate.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

namespace gameTests
{

// Scripted random play from a fixed seed: both jets held and released in random bursts and Space pressed
// every half second, so the run goes through every screen again and again. census() reads what is alive
// in the running level.
class RandomPlay
{
public:
    static constexpr int32_t KEY_LEFT = 37;
    static constexpr int32_t KEY_RIGHT = 65;
    static constexpr int32_t KEY_SPACE = 32;

    // What a level holds at one moment; all zero outside the level.
    struct Census
    {
        int32_t bodies = 0;
        int32_t entities = 0;
        int32_t obstacles = 0;
        int32_t drawables = 0;
        bool finite = true;
        bool inLevel = false;

        // Keeps the peak of each count and stays finite only while both censuses are; inLevel is
        // not merged.
        void keepLargest(const Census& other)
        {
            bodies = std::max(bodies, other.bodies);
            entities = std::max(entities, other.entities);
            obstacles = std::max(obstacles, other.obstacles);
            drawables = std::max(drawables, other.drawables);
            finite = finite && other.finite;
        }
    };

    // frame runs one pass of the loop.
    RandomPlay(uint64_t seed, std::function<void()> frame_) : random(seed), frame(std::move(frame_)) {}

    void playFrame()
    {
        auto keyboard = kha::input::Keyboard::get();
        // Each jet flips with a 4% chance per frame and sends the matching down or up event, so
        // the held flags stay in step with the keyboard.
        for (auto& [code, held] : {std::pair<int32_t, bool*>{KEY_LEFT, &left}, {KEY_RIGHT, &right}})
        {
            if (chance(0.04))
            {
                *held = !*held;
                *held ? keyboard->sendDownEvent(code) : keyboard->sendUpEvent(code);
            }
        }
        // Pre-increment, so the first press lands on frame 30. The key goes down before the frame
        // and up after it, so that one pass sees it held.
        const bool space = ++frames % 30 == 0;
        if (space)
        {
            keyboard->sendDownEvent(KEY_SPACE);
        }
        frame();
        if (space)
        {
            keyboard->sendUpEvent(KEY_SPACE);
        }
    }

    static Census census()
    {
        Census census;
        auto level = std::dynamic_pointer_cast<states::Gamestate>(com::framework::Simulation::i->mCurrentState);
        // Outside a Gamestate, or before its world exists, the zeroed census is returned with
        // inLevel false.
        if (!level || !level->world)
        {
            return census;
        }
        census.inLevel = true;
        census.bodies = level->world->GetBodyCount();
        census.entities = static_cast<int32_t>(level->mChildren.size() + level->obstacleGenerator->mChildren.size());
        census.obstacles = static_cast<int32_t>(level->obstacleGenerator->obstacles.size());
        census.drawables = static_cast<int32_t>(level->layer->mChildren.size());
        const auto finite = [](double v) { return std::isfinite(v); };
        // Finite means the player, the oil's display and every Box2D body all have finite
        // coordinates.
        census.finite = finite(level->player->x) && finite(level->player->y) && finite(level->oil->display->x) &&
                        finite(level->oil->display->y);
        for (b2Body* body = level->world->GetBodyList(); body; body = body->GetNext())
        {
            census.finite = census.finite && finite(body->GetPosition().x) && finite(body->GetPosition().y);
        }
        return census;
    }

private:
    // A uniform draw in [0, 1), true with probability p.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    // Seeded in the constructor, so one seed gives one sequence of key flips.
    std::mt19937_64 random;
    std::function<void()> frame;
    bool left = false;
    bool right = false;
    int64_t frames = 0;
};

} // namespace gameTests
