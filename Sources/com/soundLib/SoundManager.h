#pragma once

#include <map>
#include <memory>
#include <string>

namespace kha
{
class Sound;
namespace audio1
{
class AudioChannel;
}
} // namespace kha

namespace com::soundLib
{

// Sounds of the current state by asset name, effects and one looping music track, with a mute switch for
// each and a music volume. All static. The registry is emptied at every state change; the music channel
// lives on until it is replaced or stopped, and effects play on until they end or their caller stops them.
class SoundManager
{
public:
    using SoundRef = std::shared_ptr<kha::Sound>;
    using ChannelRef = std::shared_ptr<kha::audio1::AudioChannel>;

    static std::map<std::string, SoundRef> map;
    static ChannelRef music;
    // The name given to the last playMusic that found its sound.
    static std::string musicName;
    // Seconds; saved by muteMusic and stopMusic.
    static double musicPosition;
    static bool mMuteSounds;
    static bool mMuteMusic;
    static bool initied;

    static void init();
    // Registers the platform's loaded sound of that asset name, replacing an earlier entry of the name.
    static void addSound(const std::string& name);
    // The new channel, or null when effects are muted, the name has no sound or every mixer slot is busy.
    static ChannelRef playFx(const std::string& name, bool loop = false);
    // Replaces the music by the named sound, looping. Raises "Sound not found " + name for an unknown name
    // (the old music then keeps playing). While music is muted the track is remembered and unMuteMusic
    // starts it.
    static void playMusic(const std::string& name);
    static void switchSound();
    static void switchMusic();
    static void muteSound();
    static void unMuteSound();
    static void muteMusic();
    static void unMuteMusic();
    // Not clamped: values above 1 amplify.
    static void musicVolume(double volume);
    static void stopMusic();
    static bool soundMuted() { return mMuteSounds; }
    static bool musicMuted() { return mMuteMusic; }
    // Empties the registry; the music, the mute flags and the playing channels are untouched.
    static void reset();

private:
    // The track a playMusic asked for while music was muted.
    static SoundRef sPendingMusic;

    static SoundRef find(const std::string& name);
};

} // namespace com::soundLib
