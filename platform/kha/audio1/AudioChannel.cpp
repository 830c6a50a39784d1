#include "kha/audio1/AudioChannel.h"

#include "kha/audio2/Audio1.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kha::audio1
{

namespace
{

constexpr double floatsPerSecond = 2.0 * audio2::Audio1::samplesPerSecond;
constexpr double largestGain = static_cast<double>(std::numeric_limits<float>::max());
// The mixer adds one contribution of each slot: contributions this large add up to a finite sum, which it saturates.
constexpr float maxContribution = std::numeric_limits<float>::max() / audio2::Audio1::channelCount;

// The factor the mixer scales the samples by. A volume that is not a number, or infinite, has no loudness: the
// channel is silent. A finite one past the floats' range is the largest float, which saturates the mix wherever the
// sound is not silent.
float gainOf(double volume)
{
    return std::isfinite(volume) ? static_cast<float>(std::clamp(volume, -largestGain, largestGain)) : 0.0f;
}

// A sample that is not a finite number is silence; a product past the float range saturates. The comparison, false
// for NaN, compiles to a select, cheaper in the mixer's loop than std::isfinite.
float contribution(float sample, float gain)
{
    const float finite = std::fabs(sample) <= std::numeric_limits<float>::max() ? sample : 0.0f;
    return std::clamp(finite * gain, -maxContribution, maxContribution);
}

} // namespace

AudioChannel::AudioChannel(std::shared_ptr<const std::vector<float>> data, bool looping)
    : mData(data ? std::move(data) : std::make_shared<const std::vector<float>>()), mLooping(looping)
{
}

void AudioChannel::play()
{
    std::lock_guard lock(audio2::Audio1::mutex());
    if (finishedLocked())
    {
        // Without a slot the channel stays finished, so a later play can try again.
        auto self = weak_from_this().lock();
        if (!self || !audio2::Audio1::enterSlotLocked(self))
        {
            return;
        }
        mPosition = 0;
    }
    mPaused = false;
}

void AudioChannel::pause()
{
    std::lock_guard lock(audio2::Audio1::mutex());
    mPaused = true;
}

void AudioChannel::stop()
{
    std::lock_guard lock(audio2::Audio1::mutex());
    mPosition = mData->size();
}

double AudioChannel::get_length() const
{
    return static_cast<double>(mData->size()) / floatsPerSecond;
}

double AudioChannel::get_position() const
{
    std::lock_guard lock(audio2::Audio1::mutex());
    return static_cast<double>(mPosition) / floatsPerSecond;
}

double AudioChannel::get_volume() const
{
    std::lock_guard lock(audio2::Audio1::mutex());
    return mVolume;
}

void AudioChannel::set_volume(double volume)
{
    std::lock_guard lock(audio2::Audio1::mutex());
    mVolume = volume;
    mGain = gainOf(volume);
}

bool AudioChannel::get_finished() const
{
    std::lock_guard lock(audio2::Audio1::mutex());
    return finishedLocked();
}

bool AudioChannel::get_paused() const
{
    std::lock_guard lock(audio2::Audio1::mutex());
    return mPaused;
}

bool AudioChannel::finishedLocked() const
{
    return mPosition >= mData->size();
}

void AudioChannel::mixInto(float* out, int32_t frames)
{
    const std::vector<float>& data = *mData;
    // A local: out could alias the channel's fields, which would be read again at every sample.
    const float gain = mGain;
    size_t wanted = static_cast<size_t>(frames) * 2;
    size_t written = 0;
    while (written < wanted && !mPaused && mPosition < data.size())
    {
        size_t count = std::min(wanted - written, data.size() - mPosition);
        for (size_t index = 0; index < count; ++index)
        {
            out[written + index] += contribution(data[mPosition + index], gain);
        }
        written += count;
        mPosition += count;
        if (mPosition >= data.size() && mLooping)
        {
            mPosition = 0;
        }
    }
}

} // namespace kha::audio1
