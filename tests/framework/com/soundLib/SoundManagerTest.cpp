/*
 * Tests the static SoundManager, which registers sound names from the platform asset catalogue,
 * plays effects on free mixer channels, and keeps one looping music track that can be muted at a
 * position, resumed, replaced or stopped. SetUp resets the mixer and the catalogue and clears
 * SoundManager's music state before init, then adds clips of 1, 2 and 3 seconds to the catalogue
 * and registers each with addSound. Tests move time forward by mixing frames and count the
 * channels that have not finished.
 */
#include "com/soundLib/SoundManager.h"

#include "kha/Assets.h"
#include "kha/Sound.h"
#include "kha/audio1/AudioChannel.h"
#include "kha/audio2/Audio1.h"
#include "kit/Errors.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using com::soundLib::SoundManager;
using kha::audio2::Audio1;

// Sounds are put into the platform's catalogue slots by hand, as a loader would, and played through the real
// mixer, which the test advances by mixing frames.
class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Audio1::reset();
        kha::Assets::reset();
        // SoundManager's state is static and outlives each test, so music and mute flags are
        // cleared before init.
        SoundManager::stopMusic();
        SoundManager::unMuteMusic();
        SoundManager::unMuteSound();
        SoundManager::init();
        for (auto [name, seconds] : {std::pair{"fx", 1.0}, {"songA", 2.0}, {"songB", 3.0}})
        {
            // The catalogue entry must exist before addSound; the "ghost" cases show that a name
            // registered without one never plays.
            addToCatalogue(name, seconds);
            SoundManager::addSound(name);
        }
    }

    void TearDown() override
    {
        SoundManager::stopMusic();
        Audio1::reset();
        kha::Assets::reset();
    }

    static void addToCatalogue(const std::string& name, double seconds)
    {
        kha::Assets::sounds.add(kha::AssetDescription{name, {name + ".wav"}, "sound"});
        // Frames = seconds × samplesPerSecond, with two floats per frame; for example, 3.0 seconds
        // gives the 3.0 length that songB reports below.
        auto frames = static_cast<size_t>(seconds * Audio1::samplesPerSecond);
        auto samples = std::make_shared<const std::vector<float>>(frames * 2, 0.25f);
        auto* entry = kha::Assets::sounds.find(name);
        ASSERT_NE(entry, nullptr);
        // Filling the slot directly makes the sound count as loaded without a loader.
        entry->slot = std::make_shared<kha::Sound>(samples);
    }

    static void advance(double seconds)
    {
        auto frames = static_cast<int32_t>(seconds * Audio1::samplesPerSecond);
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        // Mixing this many frames moves every playing channel forward by the given seconds.
        Audio1::mix(out.data(), frames);
    }

    static int playing()
    {
        int count = 0;
        for (const auto& channel : Audio1::channels())
        {
            // Counts channels that exist and have not finished.
            count += channel && !channel->get_finished() ? 1 : 0;
        }
        return count;
    }

    static void expectNotFound(const std::string& name)
    {
        // errorOf runs the call and returns the text of the error it raises; the message must
        // match exactly.
        EXPECT_EQ("Sound not found " + name, kit::errorOf([&] { SoundManager::playMusic(name); }));
    }
};

TEST_F(SoundManagerTest, EffectsPlayOnTheMixerUnlessMutedOrUnknown)
{
    auto looping = SoundManager::playFx("fx", true);
    ASSERT_TRUE(looping);
    EXPECT_TRUE(looping->get_looping());
    EXPECT_EQ(playing(), 1);

    SoundManager::muteSound();
    // While sound is muted, playFx returns null and starts no channel.
    EXPECT_EQ(SoundManager::playFx("fx"), nullptr);
    EXPECT_EQ(playing(), 1);
    // switchSound toggles the sound mute, so this unmutes.
    SoundManager::switchSound();
    EXPECT_FALSE(SoundManager::soundMuted());

    EXPECT_EQ(SoundManager::playFx("missing"), nullptr);
    // Registered while the catalogue had no sound of that name.
    SoundManager::addSound("ghost");
    EXPECT_EQ(SoundManager::playFx("ghost"), nullptr);
    EXPECT_EQ(playing(), 1);

    // A looping effect outlives a state change until its caller stops it.
    SoundManager::reset();
    // reset does not stop channels already playing: the loop is still running 1.5 seconds into a
    // 1-second clip.
    advance(1.5);
    EXPECT_FALSE(looping->get_finished());
    looping->stop();
    EXPECT_EQ(playing(), 0);
}

TEST_F(SoundManagerTest, EffectsAreNullWhenEverySlotIsBusy)
{
    // One effect per mixer channel fills all channelCount channels, so the next request gets null.
    for (int32_t slot = 0; slot < Audio1::channelCount; ++slot)
    {
        ASSERT_TRUE(SoundManager::playFx("fx"));
    }
    EXPECT_EQ(SoundManager::playFx("fx"), nullptr);
}

TEST_F(SoundManagerTest, PlayMusicReplacesTheTrackAndRestartsTheSameName)
{
    SoundManager::playMusic("songA");
    auto first = SoundManager::music;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->get_looping());
    advance(0.5);

    // The same name again stops the old channel and starts a new one at position 0 instead of
    // carrying on.
    SoundManager::playMusic("songA");
    EXPECT_TRUE(first->get_finished());
    ASSERT_NE(SoundManager::music, first);
    EXPECT_EQ(SoundManager::music->get_position(), 0);

    SoundManager::playMusic("songB");
    EXPECT_DOUBLE_EQ(SoundManager::music->get_length(), 3.0);
    EXPECT_EQ(SoundManager::musicName, "songB");
    // The replaced track's channel has finished, so only one is left playing.
    EXPECT_EQ(playing(), 1);
}

TEST_F(SoundManagerTest, UnknownMusicRaisesAndTheOldMusicPlaysOn)
{
    SoundManager::playMusic("songA");
    auto music = SoundManager::music;
    // An unknown name raises an error and leaves the current track, its name and its channel
    // untouched.
    expectNotFound("nope");
    SoundManager::addSound("ghost");
    expectNotFound("ghost");
    EXPECT_EQ(SoundManager::music, music);
    EXPECT_FALSE(music->get_finished());
    EXPECT_EQ(SoundManager::musicName, "songA");
}

TEST_F(SoundManagerTest, ResetForgetsTheSoundsButKeepsTheMusicPlaying)
{
    SoundManager::playMusic("songA");
    SoundManager::muteSound();
    SoundManager::reset();

    // reset empties the registry but keeps the mute flag and the playing music.
    EXPECT_TRUE(SoundManager::map.empty());
    EXPECT_TRUE(SoundManager::soundMuted());
    advance(0.5);
    EXPECT_FALSE(SoundManager::music->get_finished());
    EXPECT_GT(SoundManager::music->get_position(), 0.4);
    // After reset even the name that is playing is unknown.
    expectNotFound("songA");
    EXPECT_FALSE(SoundManager::music->get_finished());
}

TEST_F(SoundManagerTest, MuteMusicPausesAtItsPositionAndUnmuteResumes)
{
    SoundManager::playMusic("songA");
    advance(0.5);
    // Muting saves the position in musicPosition, about 0.5 seconds, and pauses the track: mixing
    // further does not move it.
    SoundManager::muteMusic();
    double position = SoundManager::musicPosition;
    EXPECT_NEAR(position, 0.5, 0.01);
    advance(0.5);
    EXPECT_EQ(SoundManager::music->get_position(), position);

    // switchMusic toggles the mute off and playback resumes from the saved position.
    SoundManager::switchMusic();
    EXPECT_FALSE(SoundManager::musicMuted());
    advance(0.25);
    EXPECT_NEAR(SoundManager::music->get_position(), position + 0.25, 0.01);

    SoundManager::stopMusic();
    EXPECT_EQ(SoundManager::music, nullptr);
    // stopMusic drops the track, but musicPosition keeps the last position.
    EXPECT_NEAR(SoundManager::musicPosition, position + 0.25, 0.01);
    EXPECT_EQ(playing(), 0);
}

TEST_F(SoundManagerTest, WithoutMusicTheMusicControlsOnlySetFlags)
{
    // With no track, each of these calls only sets a flag and starts no channel.
    SoundManager::muteMusic();
    EXPECT_TRUE(SoundManager::musicMuted());
    SoundManager::musicVolume(0.5);
    SoundManager::stopMusic();
    SoundManager::unMuteMusic();
    EXPECT_EQ(SoundManager::music, nullptr);
    EXPECT_EQ(playing(), 0);
}

TEST_F(SoundManagerTest, MusicVolumeIsUnclampedAndDoesNotCarryOver)
{
    SoundManager::playMusic("songA");
    SoundManager::musicVolume(2.5);
    // The volume is stored as given, even above 1, and a new track starts again at 1.0.
    EXPECT_EQ(SoundManager::music->get_volume(), 2.5);
    SoundManager::playMusic("songB");
    EXPECT_EQ(SoundManager::music->get_volume(), 1.0);
}

TEST_F(SoundManagerTest, MusicRequestedWhileMutedStartsOnUnmute)
{
    SoundManager::playMusic("songA");
    auto previous = SoundManager::music;
    SoundManager::muteMusic();
    // While muted, playMusic stops the old track and records the new name without starting it;
    // unMuteMusic then starts the recorded track.
    SoundManager::playMusic("songB");
    EXPECT_TRUE(previous->get_finished());
    EXPECT_EQ(SoundManager::musicName, "songB");
    EXPECT_EQ(playing(), 0);

    SoundManager::unMuteMusic();
    ASSERT_TRUE(SoundManager::music);
    EXPECT_DOUBLE_EQ(SoundManager::music->get_length(), 3.0);
    EXPECT_EQ(playing(), 1);

    // A track requested while muted and then stopped is forgotten.
    SoundManager::muteMusic();
    SoundManager::playMusic("songA");
    SoundManager::stopMusic();
    SoundManager::unMuteMusic();
    EXPECT_EQ(SoundManager::music, nullptr);
    EXPECT_EQ(playing(), 0);
}

} // namespace
