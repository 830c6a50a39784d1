#pragma once

#include <cstdint>
#include <vector>

namespace authoring
{

using Signal = std::vector<float>;

// Small deterministic synthesiser working on mono float signals at one sample rate. Randomness comes only
// from the seeded generator, so every run gives the same samples.
class Synth
{
public:
    enum class Wave
    {
        Sine,
        Triangle,
        Square,
        Saw
    };

    explicit Synth(int32_t sampleRate = 44100, uint32_t seed = 1);

    int32_t rate() const;
    int32_t samples(double seconds) const;

    // A phase-continuous tone gliding exponentially from f0 to f1 Hz.
    Signal tone(Wave wave, double f0, double f1, double seconds) const;
    Signal noise(double seconds);
    // Uniform random number in [0, 1).
    double random();

    // Attack / decay to sustain level / release over the signal's whole length (seconds).
    static void adsr(Signal& s, int32_t rate, double attack, double decay, double sustain, double release);
    static void gain(Signal& s, double g);
    // Biquad filters (RBJ cookbook). 'circular' runs the filter twice around the signal so that a loop
    // stays seamless.
    static void lowpass(Signal& s, int32_t rate, double cutoff, double q = 0.707, bool circular = false);
    static void bandpass(Signal& s, int32_t rate, double centre, double q, bool circular = false);
    static void highpass(Signal& s, int32_t rate, double cutoff, double q = 0.707, bool circular = false);
    // Band-pass whose centre glides exponentially from f0 to f1 Hz over the signal (state-variable filter).
    static void sweptBandpass(Signal& s, int32_t rate, double f0, double f1, double q);
    // Adds src into dst starting at offset; with wrap, samples past the end continue at the start.
    static void mixInto(Signal& dst, const Signal& src, double g, int32_t offset, bool wrap = false);

private:
    int32_t mRate;
    uint32_t mState;
};

// A stereo sound being assembled for a WAV file.
class StereoSound
{
public:
    StereoSound(int32_t sampleRate, int32_t frames);

    void add(const Signal& mono, double gainLeft, double gainRight, int32_t offset = 0, bool wrap = false);
    // Scales both channels so that the larger peak is 'peak' (0 to 1).
    void normalize(double peak);
    // Rotates a seamless loop so that it starts where the left channel crosses zero with the right channel
    // near zero too; the last sample then lies just before that crossing.
    void startAtZeroCrossing();

    double peak() const;
    double seconds() const;
    int32_t rate() const;
    const Signal& left() const;
    const Signal& right() const;

private:
    int32_t mRate;
    Signal mLeft;
    Signal mRight;
};

} // namespace authoring
