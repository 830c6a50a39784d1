/*
 * Drives the mixer of Audio1 directly. Each test plays channels into its fixed table of slots,
 * pulls interleaved stereo frames through Audio1::mix and compares them exactly, so the cases pin
 * down slot reuse, volume scaling, saturation at plus and minus 1, non-finite values, looping,
 * pausing and who keeps sample data alive. The mixer is global, so the Mixer fixture resets it
 * around every test. The last two tests go through audio2::Audio instead: an SDL device pulls
 * frames on its own thread, or no device is found, with the driver chosen through SDL_AUDIODRIVER
 * for the test's scope.
 */
#include "kha/audio2/Audio1.h"

#include "kha/Sound.h"
#include "kha/audio2/Audio.h"
#include "kit/SafetyBound.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{

using kha::audio2::Audio1;

// A sound of constant stereo frames.
std::shared_ptr<kha::Sound> constantSound(float value, size_t frames)
{
    // The vector holds frames * 2 floats because left and right samples are interleaved; 100
    // frames give 200 floats.
    return std::make_shared<kha::Sound>(std::make_shared<std::vector<float>>(frames * 2, value));
}

std::vector<float> mixFrames(int32_t frames)
{
    // Prefilled with 99 so that any sample mix failed to write would show up; the tests expect
    // silence as 0, so mix must overwrite all frames * 2 samples.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    Audio1::mix(out.data(), frames);
    return out;
}

// Sets an environment variable for the scope (SDL reads SDL_AUDIODRIVER when audio starts).
class ScopedEnvironment
{
public:
    // The name is kept only as a pointer, so it must outlive the object; the tests pass string
    // literals.
    ScopedEnvironment(const char* name, const char* value) : mName(name)
    {
        const char* previous = std::getenv(name);
        mHadValue = previous != nullptr;
        // The old value is copied because the pointer getenv returned may not stay valid after
        // setenv.
        mPrevious = previous ? previous : "";
        setenv(name, value, 1);
    }
    // Puts the variable back as it was, either to its old value or removed if it was unset, so a
    // driver chosen by one test does not leak into the next.
    ~ScopedEnvironment()
    {
        if (mHadValue)
        {
            setenv(mName, mPrevious.c_str(), 1);
        }
        else
        {
            unsetenv(mName);
        }
    }

private:
    const char* mName;
    bool mHadValue;
    std::string mPrevious;
};

class Mixer : public ::testing::Test
{
protected:
    // The mixer's slots are global, so resetting both before and after keeps one test's channels
    // out of the next.
    void SetUp() override { Audio1::reset(); }
    void TearDown() override { Audio1::reset(); }
};

TEST_F(Mixer, SixteenSlotsThenNullUntilOneFinishes)
{
    auto sound = constantSound(0.0f, 100);
    std::vector<std::shared_ptr<kha::audio1::AudioChannel>> playing;
    for (int32_t index = 0; index < Audio1::channelCount; ++index)
    {
        playing.push_back(Audio1::play(sound, false));
        ASSERT_NE(playing.back(), nullptr);
    }
    // With every slot busy, a new play gets no channel rather than displacing one.
    EXPECT_EQ(Audio1::play(sound, false), nullptr);

    // Stopping frees slot 5, and the check on channels()[5] shows the next play takes that very
    // slot.
    playing[5]->stop();
    EXPECT_TRUE(playing[5]->get_finished());
    auto next = Audio1::play(sound, true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Audio1::channels()[5], next);
    EXPECT_EQ(Audio1::play(nullptr, false), nullptr);
}

TEST_F(Mixer, SumIsScaledByUnclampedVolumesAndSaturates)
{
    struct Case
    {
        float a, b;
        double volumeA;
        float expected;
    };
    // Only the first channel's volume is changed. The rows trace as: 0.25 + 0.125 = 0.375; 0.3 at
    // volume 2 gives 0.6, so volumes above 1 are not clamped; 0.8 + 0.8 = 1.6 and its negative
    // saturate to 1 and -1; 0.5 at volume 3 gives 1.5, which is cut to 1.
    const Case cases[] = {
        {0.25f, 0.125f, 1.0, 0.375f}, {0.3f, 0.0f, 2.0, 0.6f}, {0.8f, 0.8f, 1.0, 1.0f},
        {-0.8f, -0.8f, 1.0, -1.0f},   {0.5f, 0.0f, 3.0, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        Audio1::reset();
        // 64 frames outlast the 8 mixed, so no channel ends during the mix.
        auto first = Audio1::play(constantSound(c.a, 64), false);
        Audio1::play(constantSound(c.b, 64), false);
        first->set_volume(c.volumeA);
        // get_volume returns exactly the value set, unclamped.
        EXPECT_EQ(first->get_volume(), c.volumeA);
        for (float sample : mixFrames(8))
        {
            EXPECT_FLOAT_EQ(sample, c.expected);
        }
    }
}

// A channel whose sound or volume is not a finite number is silent where it is not, while the others sound; a
// finite volume too large for the mixer's floats saturates the sum like any loud one.
TEST_F(Mixer, NonFiniteValuesSilenceTheirChannelAndHugeVolumesSaturate)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        // The second of the loud sound's four frames; the others are 0.5, -0.5 and 1.5.
        float second;
        // One channel on the loud sound for each, before an ordinary channel at 0.25.
        std::vector<double> volumes;
        std::vector<float> expected;
    };
    // The ordinary channel adds 0.25 to every frame, and at volume 1 the loud frames give 0.75,
    // 0.25, -0.25, and 1.75 cut to 1. A NaN or infinite sample silences only its own frame. Inf
    // times volume 0 is NaN, so that channel is silent in every frame. A non-finite volume
    // silences its whole channel. At volume 1e300, 0.5 and 1.5 overflow to 1, 0 stays 0, and -0.5
    // gives -1.
    const Case cases[] = {
        {"ordinary", 0.0f, {1.0}, {0.75f, 0.25f, -0.25f, 1.0f}},
        {"NaN sample", nan, {1.0}, {0.75f, 0.25f, -0.25f, 1.0f}},
        {"+inf sample", inf, {1.0}, {0.75f, 0.25f, -0.25f, 1.0f}},
        {"-inf sample", -inf, {1.0}, {0.75f, 0.25f, -0.25f, 1.0f}},
        {"+inf sample at volume 0", inf, {0.0}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"NaN volume", 0.0f, {std::numeric_limits<double>::quiet_NaN()}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"+inf volume", 0.0f, {std::numeric_limits<double>::infinity()}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"-inf volume", 0.0f, {-std::numeric_limits<double>::infinity()}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"volume 1e300", 0.0f, {1e300}, {1.0f, 0.25f, -1.0f, 1.0f}},
        {"volume -1e300", 0.0f, {-1e300}, {-1.0f, 0.25f, 1.0f, -1.0f}},
        {"volume 1e300 on a NaN sample", nan, {1e300}, {1.0f, 0.25f, -1.0f, 1.0f}},
        // 1.5 at either volume is past the float range: the two loud channels cancel as saturated sounds.
        {"volumes 1e300 and -1e300", 0.0f, {1e300, -1e300}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"fifteen channels at volume 1e300", 0.0f, std::vector<double>(15, 1e300), {1.0f, 0.25f, -1.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Audio1::reset();
        // Left and right share each frame's value, so the eight floats are four stereo frames.
        auto loud = std::make_shared<kha::Sound>(std::make_shared<std::vector<float>>(
            std::vector<float>{0.5f, 0.5f, c.second, c.second, -0.5f, -0.5f, 1.5f, 1.5f}));
        for (double volume : c.volumes)
        {
            auto channel = Audio1::play(loud, false);
            ASSERT_NE(channel, nullptr);
            channel->set_volume(volume);
            // NaN never equals itself, so the NaN volume row needs the NaN-aware matcher.
            EXPECT_THAT(channel->get_volume(), testing::NanSensitiveDoubleEq(volume));
        }
        // The assertion fails the row if the loud channels left no slot for the ordinary one.
        ASSERT_NE(Audio1::play(constantSound(0.25f, 4), false), nullptr);
        std::vector<float> expected;
        for (float frame : c.expected)
        {
            // Each expected frame is written to both its left and its right sample.
            expected.insert(expected.end(), {frame, frame});
        }
        EXPECT_EQ(mixFrames(4), expected);
    }
}

TEST_F(Mixer, ChannelsEndLoopPauseStopAndRestart)
{
    auto sound = std::make_shared<kha::Sound>(
        std::make_shared<std::vector<float>>(std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}));
    auto once = Audio1::play(sound, false);
    // The three-frame sound ends after frame 3, so frames 4 and 5 are silence.
    std::vector<float> out = mixFrames(5);
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0, 0, 0, 0}));
    EXPECT_TRUE(once->get_finished());

    Audio1::reset();
    auto looping = Audio1::play(sound, true);
    out = mixFrames(4);
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.1f, 0.1f}));
    EXPECT_FALSE(looping->get_finished());
    // After four frames of a three-frame loop the channel is back at frame 1, so its position in
    // seconds is 1 / samplesPerSecond.
    EXPECT_DOUBLE_EQ(looping->get_position(), 1.0 / Audio1::samplesPerSecond);

    looping->pause();
    // A paused channel writes silence and does not advance; once resumed it continues at frame 1,
    // the 0.2.
    EXPECT_EQ(mixFrames(2), std::vector<float>(4, 0.0f));
    EXPECT_DOUBLE_EQ(looping->get_position(), 1.0 / Audio1::samplesPerSecond);
    looping->play();
    EXPECT_EQ(mixFrames(1), (std::vector<float>{0.2f, 0.2f}));

    looping->stop();
    EXPECT_TRUE(looping->get_finished());
    // A stopped channel reports its position as the end of the sound, like a finished one.
    EXPECT_DOUBLE_EQ(looping->get_position(), looping->get_length());
    // A stopped channel whose slot was taken meanwhile restarts from 0 in another slot.
    auto taker = Audio1::play(constantSound(0.0f, 8), false);
    // The stop freed slot 0, so the new channel takes it.
    EXPECT_EQ(Audio1::channels()[0], taker);
    looping->play();
    EXPECT_EQ(Audio1::channels()[1], looping);
    EXPECT_DOUBLE_EQ(looping->get_position(), 0.0);
    EXPECT_EQ(mixFrames(1), (std::vector<float>{0.1f, 0.1f}));
}

TEST_F(Mixer, AFinishedChannelFindingNoSlotStaysFinishedAndRestartsOnceOneFrees)
{
    auto sound = constantSound(0.25f, 4);
    auto channel = Audio1::play(sound, false);
    // Stopping first frees its slot, so the channelCount others then fill the whole table.
    channel->stop();
    std::vector<std::shared_ptr<kha::audio1::AudioChannel>> others;
    for (int32_t index = 0; index < Audio1::channelCount; ++index)
    {
        others.push_back(Audio1::play(constantSound(0.0f, 100), false));
        ASSERT_NE(others.back(), nullptr);
    }

    // With no free slot, play leaves the channel finished, at its end and in no slot at all.
    channel->play();
    EXPECT_TRUE(channel->get_finished());
    EXPECT_DOUBLE_EQ(channel->get_position(), channel->get_length());
    auto slots = Audio1::channels();
    EXPECT_EQ(std::count(slots.begin(), slots.end(), channel), 0);

    // Freeing slot 7 lets the same play call succeed there; the others are silent, so the mix is
    // this channel's 0.25 alone.
    others[7]->stop();
    channel->play();
    EXPECT_FALSE(channel->get_finished());
    EXPECT_EQ(Audio1::channels()[7], channel);
    EXPECT_EQ(mixFrames(1), (std::vector<float>{0.25f, 0.25f}));
}

TEST_F(Mixer, SamplesOutliveTheUnloadedSound)
{
    auto sound = constantSound(0.5f, 32);
    auto channel = Audio1::play(sound, false);
    // A weak pointer watches the samples without keeping them alive.
    std::weak_ptr<const std::vector<float>> samples = sound->uncompressedData;
    sound->unload();
    sound.reset();
    // The playing channel holds its own reference, so unloading and dropping the Sound leave the
    // data alive and still mixable.
    EXPECT_FALSE(samples.expired());
    EXPECT_EQ(mixFrames(2), std::vector<float>(4, 0.5f));
    // Both the mixer's slot and the test's pointer must let go before the samples are freed.
    Audio1::reset();
    channel.reset();
    EXPECT_TRUE(samples.expired());
}

// The SDL device (the dummy driver under CTest) pulls frames through the mixer on its own thread while the
// main thread starts and stops channels.
TEST_F(Mixer, DeviceMixesOnTheAudioThread)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(kha::audio2::Audio::start());
    // 44100 * 10 frames, long enough that the channel cannot end while the loop waits.
    auto channel = Audio1::play(constantSound(0.1f, 44100 * 10), false);
    const auto bound = std::chrono::steady_clock::now() + kit::kSafetyBound;
    // Waits until the device thread has mixed the channel, bounded by kSafetyBound so a stalled
    // device fails the check instead of hanging.
    while (channel->get_position() == 0.0 && std::chrono::steady_clock::now() < bound)
    {
        // These short sounds make the main thread start channels while the audio thread is mixing.
        Audio1::play(constantSound(0.1f, 10), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(channel->get_position(), 0.0);
    kha::audio2::Audio::shutdown();
    EXPECT_FALSE(kha::audio2::Audio::get_running());
}

TEST_F(Mixer, AMissingAudioDeviceIsNotFatal)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(kha::audio2::Audio::start());
    EXPECT_FALSE(kha::audio2::Audio::get_running());
    // Without a device the mixer still hands out channels.
    EXPECT_NE(Audio1::play(constantSound(0.1f, 4), false), nullptr);
}

} // namespace
