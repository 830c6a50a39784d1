#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kha
{

// A loaded sound: its samples in the mixer's format (interleaved stereo 32-bit floats at 44100 Hz). The
// samples are shared with the channels playing them.
class Sound
{
public:
    // Decodes WAV file bytes with SDL's WAV loader and converts them to the mixer's format; raises an error
    // naming the source on bytes that are not a readable WAV file, or whose samples are not all finite numbers.
    static std::shared_ptr<Sound> fromWav(const std::vector<uint8_t>& bytes, const std::string& source);

    explicit Sound(std::shared_ptr<const std::vector<float>> samples);

    std::shared_ptr<const std::vector<float>> uncompressedData;
    int32_t channels = 2;
    int32_t sampleRate = 44100;

    // The samples exist once the sound is loaded, so done runs at once, before this returns.
    void uncompress(const std::function<void()>& done);
    // Drops this sound's reference to its samples; channels still playing keep theirs.
    void unload();
    // Seconds.
    double get_length() const;
};

} // namespace kha
