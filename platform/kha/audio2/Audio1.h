#pragma once

#include "kha/audio1/AudioChannel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kha
{
class Sound;
}

namespace kha::audio2
{

// The mixer: 16 channel slots, mixed by the audio thread under one lock into interleaved stereo floats at
// 44100 Hz. The sum of the playing channels is clamped to [-1, 1]; a channel adds nothing where its sample or its
// volume is not a finite number, so the mix is always a finite number within [-1, 1].
class Audio1
{
public:
    static constexpr int32_t channelCount = 16;
    static constexpr int32_t samplesPerSecond = 44100;

    // A new channel on the sound's samples (position 0, volume 1, not paused) in the first free slot: one
    // that is empty or whose channel has finished. Null when all slots are busy or the sound has no samples.
    static std::shared_ptr<audio1::AudioChannel> play(const std::shared_ptr<Sound>& sound, bool loop = false);

    // Mixes the next frames into out (interleaved stereo: 2 * frames floats), overwriting it.
    static void mix(float* out, int32_t frames);
    // The slots as they are now (null for empty ones).
    static std::vector<std::shared_ptr<audio1::AudioChannel>> channels();
    // Empties every slot (tests start fresh).
    static void reset();

    // The mixer's lock, shared with the channels.
    static std::mutex& mutex();
    // Puts a channel into the first free slot unless it holds one already; false when none is free. The
    // caller holds the lock.
    static bool enterSlotLocked(const std::shared_ptr<audio1::AudioChannel>& channel);
};

} // namespace kha::audio2
