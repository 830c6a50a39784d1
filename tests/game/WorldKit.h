#pragma once

#include "box2d/Body.h"
#include "com/soundLib/SoundManager.h"
#include "kha/Sound.h"
#include "kha/audio1/AudioChannel.h"
#include "kha/audio2/Audio1.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gameTests
{

// A body with exact 64-bit values, for the decisions on edges that Box2D's floats would blur.
class FakeBody : public box2d::Body
{
public:
    double x = 0, y = 0, vx = 0, vy = 0;
    com::framework::utils::Entity* userData = nullptr;

    double getX() const override { return x; }
    double getY() const override { return y; }
    double getVelocityX() const override { return vx; }
    double getVelocityY() const override { return vy; }
    void setVelocity(double vx_, double vy_) override
    {
        vx = vx_;
        vy = vy_;
    }
    void setPosition(double x_, double y_) override
    {
        x = x_;
        y = y_;
    }
    com::framework::utils::Entity* getUserData() const override { return userData; }
};

// Names the mixer's playing channels by the length of the registered sounds (every game sound has its own
// length). remember() keeps the lengths of the current state's sounds, since a state change empties the
// registry while its channels may play on.
class MixerNames
{
public:
    void remember()
    {
        for (const auto& [name, sound] : com::soundLib::SoundManager::map)
        {
            lengths[name] = sound->get_length();
        }
    }

    // Sorted names of the channels that have not finished; "?" for an unknown length.
    std::vector<std::string> playing()
    {
        remember();
        std::vector<std::string> names;
        for (const auto& channel : kha::audio2::Audio1::channels())
        {
            if (channel && !channel->get_finished())
            {
                names.push_back(nameOf(*channel));
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    bool isPlaying(const std::string& name)
    {
        const auto names = playing();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::string nameOf(const kha::audio1::AudioChannel& channel) const
    {
        for (const auto& [name, length] : lengths)
        {
            if (std::abs(length - channel.get_length()) < 1e-9)
            {
                return name;
            }
        }
        return "?";
    }

    std::map<std::string, double> lengths;
};

} // namespace gameTests
