/*
 * Keeps sixteen channel slots behind one mutex. play and AudioChannel::play place channels with
 * enterSlotLocked, and the audio thread's mix adds every occupied slot into the output. A finished
 * channel stays in its slot until a newer channel reuses that slot.
 */
#include "kha/audio2/Audio1.h"

#include "kha/Sound.h"

#include <algorithm>

namespace kha::audio2
{

namespace
{

using Slots = std::array<std::shared_ptr<audio1::AudioChannel>, Audio1::channelCount>;

Slots& slots()
{
    static Slots instance;
    return instance;
}

} // namespace

std::mutex& Audio1::mutex()
{
    static std::mutex instance;
    return instance;
}

bool Audio1::enterSlotLocked(const std::shared_ptr<audio1::AudioChannel>& channel)
{
    Slots& all = slots();
    // A channel already in a slot counts as placed, so replaying it never takes a second slot.
    if (std::find(all.begin(), all.end(), channel) != all.end())
    {
        return true;
    }
    for (auto& slot : all)
    {
        // Slots are scanned in order: an empty or finished slot takes the channel, and the
        // finished channel it held is released.
        if (!slot || slot->finishedLocked())
        {
            slot = channel;
            return true;
        }
    }
    return false;
}

std::shared_ptr<audio1::AudioChannel> Audio1::play(const std::shared_ptr<Sound>& sound, bool loop)
{
    if (!sound || !sound->uncompressedData)
    {
        return nullptr;
    }
    auto channel = std::make_shared<audio1::AudioChannel>(sound->uncompressedData, loop);
    std::lock_guard lock(mutex());
    // A sound without samples makes a channel that is finished at once; it takes no slot.
    if (channel->finishedLocked() || !enterSlotLocked(channel))
    {
        return nullptr;
    }
    return channel;
}

void Audio1::mix(float* out, int32_t frames)
{
    size_t count = static_cast<size_t>(std::max(frames, 0)) * 2;
    // Each channel adds into the buffer, so it starts at silence.
    std::fill(out, out + count, 0.0f);
    {
        std::lock_guard lock(mutex());
        for (auto& slot : slots())
        {
            if (slot)
            {
                slot->mixInto(out, frames);
            }
        }
    }
    // The clamp runs after the lock is released, since it touches no channel.
    std::for_each(out, out + count, [](float& sample) { sample = std::clamp(sample, -1.0f, 1.0f); });
}

std::vector<std::shared_ptr<audio1::AudioChannel>> Audio1::channels()
{
    std::lock_guard lock(mutex());
    return {slots().begin(), slots().end()};
}

void Audio1::reset()
{
    // Swapping into a local means the old channels are destroyed only after the lock is let go.
    Slots old;
    {
        std::lock_guard lock(mutex());
        old.swap(slots());
    }
}

} // namespace kha::audio2
