/*
 * Opens one SDL audio device on demand and closes it again. The device's callback hands each
 * buffer SDL asks for to the mixer. The device handle is zero while none is open, and it is the
 * only state that start, shutdown and get_running share.
 */
#include "kha/audio2/Audio.h"

#include "kha/audio2/Audio1.h"
#include "lang/Text.h"
#include "lang/Trace.h"

#include <SDL.h>

namespace kha::audio2
{

namespace
{

SDL_AudioDeviceID device = 0;

void callback(void*, Uint8* stream, int length)
{
    // SDL gives the length in bytes and a frame is two floats, so a 4096-byte buffer is 512
    // frames.
    Audio1::mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

} // namespace

bool Audio::start()
{
    // A second start keeps the device already open.
    if (device != 0)
    {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        lang::trace(lang::cat("No audio output: ", SDL_GetError()));
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = Audio1::samplesPerSecond;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = callback;
    SDL_AudioSpec obtained{};
    // No changes allowed: the device takes the mixer's format and SDL converts for the hardware.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0)
    {
        lang::trace(lang::cat("No audio output: ", SDL_GetError()));
        // The subsystem was started above, so it is shut down again to leave nothing running for a
        // device that failed.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Audio::shutdown()
{
    if (device == 0)
    {
        return;
    }
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::get_running()
{
    return device != 0;
}

} // namespace kha::audio2
