/*
 * Keeps the sound state in static fields. addSound fills the name registry from the platform's
 * sound catalogue, playFx and playMusic look names up in it, and the mute flags gate playback.
 * Music is in one of three states: a live channel in music, a track waiting in sPendingMusic while
 * muted, or neither. muteMusic pauses the channel, and unMuteMusic either resumes it or starts the
 * waiting track.
 */
#include "com/soundLib/SoundManager.h"

#include "kha/Assets.h"
#include "kha/Sound.h"
#include "kha/audio1/AudioChannel.h"
#include "kha/audio2/Audio1.h"
#include "lang/Error.h"

namespace com::soundLib
{

std::map<std::string, SoundManager::SoundRef> SoundManager::map;
SoundManager::ChannelRef SoundManager::music;
std::string SoundManager::musicName;
double SoundManager::musicPosition = 0;
bool SoundManager::mMuteSounds = false;
bool SoundManager::mMuteMusic = false;
bool SoundManager::initied = false;
SoundManager::SoundRef SoundManager::sPendingMusic;

void SoundManager::init()
{
    map.clear();
    // init and reset both empty the registry; only init sets initied.
    initied = true;
}

void SoundManager::addSound(const std::string& name)
{
    // Whatever the catalogue holds for the name is stored; find hands a stored null back, and its
    // callers treat that as not found.
    map[name] = kha::Assets::sounds.get(name);
}

SoundManager::SoundRef SoundManager::find(const std::string& name)
{
    auto entry = map.find(name);
    return entry == map.end() ? nullptr : entry->second;
}

SoundManager::ChannelRef SoundManager::playFx(const std::string& name, bool loop)
{
    if (mMuteSounds)
    {
        return nullptr;
    }
    // A name without a sound plays nothing.
    auto sound = find(name);
    if (!sound)
    {
        return nullptr;
    }
    // A looping effect runs until whoever holds the returned channel stops it.
    return kha::audio2::Audio1::play(sound, loop);
}

void SoundManager::playMusic(const std::string& name)
{
    auto sound = find(name);
    if (!sound)
    {
        throw lang::Error("Sound not found " + name);
    }
    if (music)
    {
        // The old channel is stopped rather than paused, so it can never come back.
        music->stop();
    }
    musicName = name;
    if (mMuteMusic)
    {
        // The stopped track is not resumed by unMuteMusic: the requested one starts then.
        music = nullptr;
        sPendingMusic = sound;
        return;
    }
    sPendingMusic = nullptr;
    // Any pending track is dropped, so a later unMuteMusic cannot start a second channel.
    music = kha::audio2::Audio1::play(sound, true);
}

void SoundManager::switchSound()
{
    mMuteSounds = !mMuteSounds;
}

void SoundManager::switchMusic()
{
    if (mMuteMusic)
    {
        unMuteMusic();
    }
    else
    {
        muteMusic();
    }
}

void SoundManager::muteSound()
{
    mMuteSounds = true;
}

void SoundManager::unMuteSound()
{
    mMuteSounds = false;
}

void SoundManager::muteMusic()
{
    mMuteMusic = true;
    if (music)
    {
        // The position is saved before pausing; this file only ever writes musicPosition.
        musicPosition = music->get_position();
        music->pause();
    }
}

void SoundManager::unMuteMusic()
{
    mMuteMusic = false;
    // A paused channel resumes where it stopped; otherwise a track requested while muted starts
    // from its beginning.
    if (music)
    {
        music->play();
    }
    else if (sPendingMusic)
    {
        music = kha::audio2::Audio1::play(sPendingMusic, true);
        sPendingMusic = nullptr;
    }
}

void SoundManager::musicVolume(double volume)
{
    if (music)
    {
        music->set_volume(volume);
    }
}

void SoundManager::stopMusic()
{
    // Clearing the pending track keeps a later unMuteMusic from restarting music that was stopped
    // while muted.
    sPendingMusic = nullptr;
    if (music)
    {
        musicPosition = music->get_position();
        music->stop();
        music = nullptr;
    }
}

void SoundManager::reset()
{
    // After this, playFx finds nothing and playMusic raises an error until sounds are added again.
    map.clear();
}

} // namespace com::soundLib
