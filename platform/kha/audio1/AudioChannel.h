#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kha::audio1
{

// A playing sound: a position in its samples (interleaved stereo floats at 44100 Hz), a volume and a loop
// flag. The samples are shared, so they stay valid while the channel plays even after the sound is
// unloaded. Every operation takes the mixer's lock; the mixer advances channels on the audio thread.
class AudioChannel : public std::enable_shared_from_this<AudioChannel>
{
public:
    AudioChannel(std::shared_ptr<const std::vector<float>> data, bool looping);
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // Resumes a paused channel; a finished or stopped one restarts from its beginning and takes a mixer
    // slot again. While all slots are busy it stays finished and untouched, as Audio1::play returns none.
    void play();
    // Keeps the position.
    void pause();
    // Moves the position to the end: the channel counts as finished.
    void stop();

    // Seconds.
    double get_length() const;
    double get_position() const;
    // The value last set.
    double get_volume() const;
    // Not clamped: volumes above 1 amplify, negative ones invert. A volume that is not a finite number silences
    // the channel; a finite one too large for a float saturates the mix wherever the sound is not silent.
    void set_volume(double volume);
    bool get_finished() const;
    bool get_paused() const;
    bool get_looping() const { return mLooping; }
    // The samples played, shared with the sound they came from: a channel's sound is known by them.
    const std::shared_ptr<const std::vector<float>>& samples() const { return mData; }

    // Adds this channel's next frames into out (interleaved stereo, frames pairs of floats), advancing the
    // position. Each contribution is finite: a sample that is not a finite number adds nothing, and a product past
    // the floats' range is bounded so that the mixer's slots together stay finite. The caller holds the mixer's lock.
    void mixInto(float* out, int32_t frames);
    bool finishedLocked() const;

private:
    std::shared_ptr<const std::vector<float>> mData;
    // Index of the next float in mData.
    size_t mPosition = 0;
    double mVolume = 1.0;
    // The volume as the mixer applies it, kept with the volume: a finite float, so that no silent sample becomes NaN.
    float mGain = 1.0f;
    bool mPaused = false;
    bool mLooping;
};

} // namespace kha::audio1
