#pragma once

#include "box2d/Body.h"
#include "com/soundLib/SoundManager.h"
#include "kha/Sound.h"
#include "kha/audio1/AudioChannel.h"
#include "kha/audio2/Audio1.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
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

using SoundNames = std::vector<std::string>;

// Names the mixer's playing channels by the sound they play: a channel shares its sound's samples.
// remember() keeps the samples of the current state's sounds, since a state change empties the registry
// while its channels may play on.
class MixerNames
{
public:
    void remember()
    {
        for (const auto& [name, sound] : com::soundLib::SoundManager::map)
        {
            if (sound->uncompressedData)
            {
                samples[name] = sound->uncompressedData;
            }
        }
    }

    // Sorted names of the channels that have not finished, looping or not; "?" for an unknown sound.
    SoundNames playing(std::optional<bool> looping = std::nullopt)
    {
        remember();
        SoundNames names;
        for (const auto& channel : kha::audio2::Audio1::channels())
        {
            if (channel && !channel->get_finished() && (!looping || channel->get_looping() == *looping))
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
        for (const auto& [name, data] : samples)
        {
            if (channel.samples() == data)
            {
                return name;
            }
        }
        return "?";
    }

private:
    std::map<std::string, std::shared_ptr<const std::vector<float>>> samples;
};

} // namespace gameTests
