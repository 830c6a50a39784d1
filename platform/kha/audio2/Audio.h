#pragma once

namespace kha::audio2
{

// Audio output: an SDL audio device whose callback runs the mixer (Audio1::mix). A device that cannot be
// opened is not fatal: the program runs silent.
class Audio
{
public:
    // True when a device was opened and is playing.
    static bool start();
    static void shutdown();
    static bool get_running();
};

} // namespace kha::audio2
