#pragma once

#include "authoring/Synth.h"

#include <cstdint>
#include <vector>

namespace authoring
{

// RIFF/WAVE, PCM format 1, 16-bit, stereo, at the sound's rate. Samples are clamped to [-1, 1].
std::vector<uint8_t> encodeWav(const StereoSound& sound);

} // namespace authoring
