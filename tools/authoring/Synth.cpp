/*
 * Generates and shapes mono float signals and mixes them into stereo buffers. Synth holds the
 * sample rate and a xorshift32 state: tone and samples use its rate, and noise advances the shared
 * state. The envelope, gain, filters and mixing are static and take the rate as an argument. The
 * three fixed filters get their coefficients from design and apply them through Biquad::run, while
 * sweptBandpass runs its own state-variable filter. StereoSound mixes mono signals into two
 * channels of equal length through mixInto; it can then be normalised and rotated to a zero
 * crossing before its channels are read.
 */
#include "authoring/Synth.h"

#include "lang/Error.h"

#include <algorithm>
#include <cmath>

namespace authoring
{

namespace
{

const double pi = std::acos(-1.0);

struct Biquad
{
    double b0, b1, b2, a1, a2;

    // The input is copied first, so a circular second pass filters the original samples again from
    // the state the first pass left at the end. Its output overwrites the first pass, as if the
    // signal had been preceded by one copy of itself.
    void run(Signal& s, bool circular) const
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        int passes = circular ? 2 : 1;
        Signal input = s;
        for (int pass = 0; pass < passes; ++pass)
        {
            for (size_t i = 0; i < s.size(); ++i)
            {
                double x = input[i];
                double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;
                s[i] = static_cast<float>(y);
            }
        }
    }
};

Biquad design(int kind, int32_t rate, double f, double q)
{
    // The frequency is clamped to between 1 Hz and 45% of the rate before it becomes radians per
    // sample; at 44100 Hz, a 30000 Hz request becomes 19845 Hz.
    double w = 2 * pi * std::clamp(f, 1.0, rate * 0.45) / rate;
    double alpha = std::sin(w) / (2 * q);
    double c = std::cos(w);
    double b0, b1, b2;
    // Kind 0 gives the low-pass numerator, kind 1 the band-pass with a 0 dB peak, and any other
    // value the high-pass; all three share the denominator below.
    if (kind == 0)
    {
        b0 = (1 - c) / 2;
        b1 = 1 - c;
        b2 = (1 - c) / 2;
    }
    else if (kind == 1)
    {
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
    }
    else
    {
        b0 = (1 + c) / 2;
        b1 = -(1 + c);
        b2 = (1 + c) / 2;
    }
    double a0 = 1 + alpha;
    // Every coefficient is divided by a0 = 1 + alpha, so run needs no leading divisor; a1 and a2
    // carry the sign that run subtracts.
    return {b0 / a0, b1 / a0, b2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

} // namespace

// A zero seed is replaced by a fixed non-zero constant, because xorshift started at zero stays at
// zero.
Synth::Synth(int32_t sampleRate, uint32_t seed) : mRate(sampleRate), mState(seed == 0 ? 0x9E3779B9u : seed)
{
    if (sampleRate < 8000 || sampleRate > 192000)
    {
        throw lang::Error("synth: sample rate out of range");
    }
}

int32_t Synth::rate() const
{
    return mRate;
}

int32_t Synth::samples(double seconds) const
{
    // Rounds to the nearest sample, so 0.5 s at 44100 Hz gives 22050 samples.
    return static_cast<int32_t>(std::lround(seconds * mRate));
}

Signal Synth::tone(Wave wave, double f0, double f1, double seconds) const
{
    Signal s(static_cast<size_t>(samples(seconds)));
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        // t runs from 0 at the first sample to 1 at the last, so the final sample is exactly at
        // f1; a one-sample tone stays at f0.
        double t = s.size() > 1 ? static_cast<double>(i) / static_cast<double>(s.size() - 1) : 0.0;
        // Exponential glide: with f0 = 220 and f1 = 880, the midpoint t = 0.5 gives 440 Hz.
        double f = f0 * std::pow(f1 / f0, t);
        // phase counts cycles and is never reset, so a change of frequency causes no jump; p is
        // its fractional part in [0, 1).
        double p = phase - std::floor(phase);
        double v = 0.0;
        switch (wave)
        {
        case Wave::Sine:
            v = std::sin(2 * pi * p);
            break;
        case Wave::Triangle:
            // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back again, passing 0 at p = 0.25
            // and p = 0.75.
            v = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
            break;
        case Wave::Square:
            v = p < 0.5 ? 1.0 : -1.0;
            break;
        case Wave::Saw:
            v = 2 * p - 1;
            break;
        }
        s[i] = static_cast<float>(v);
        phase += f / mRate;
    }
    return s;
}

double Synth::random()
{
    // xorshift32: small, fast and the same on every platform.
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    // Dividing by 2^32 maps the 32-bit state into [0, 1); the state never reaches 2^32, so 1 is
    // never returned.
    return mState / 4294967296.0;
}

Signal Synth::noise(double seconds)
{
    Signal s(static_cast<size_t>(samples(seconds)));
    for (float& v : s)
    {
        v = static_cast<float>(random() * 2.0 - 1.0);
    }
    return s;
}

void Synth::adsr(Signal& s, int32_t rate, double attack, double decay, double sustain, double release)
{
    double total = static_cast<double>(s.size()) / rate;
    for (size_t i = 0; i < s.size(); ++i)
    {
        double t = static_cast<double>(i) / rate;
        double e;
        // A zero attack or a zero decay never enters its branch, because t < 0 and t < attack + 0
        // are false at that point, so neither divisor can be zero.
        if (t < attack)
        {
            e = t / attack;
        }
        else if (t < attack + decay)
        {
            e = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        }
        else
        {
            e = sustain;
        }
        // The release is counted back from the end. For a 1 s signal at 100 Hz with a release of
        // 0.2 s, the sample at t = 0.9 has 0.1 s left and is scaled by 0.5.
        double left = total - t;
        if (left < release)
        {
            e *= std::max(0.0, left / release);
        }
        s[i] = static_cast<float>(static_cast<double>(s[i]) * e);
    }
}

void Synth::gain(Signal& s, double g)
{
    for (float& v : s)
    {
        v = static_cast<float>(static_cast<double>(v) * g);
    }
}

void Synth::lowpass(Signal& s, int32_t rate, double cutoff, double q, bool circular)
{
    design(0, rate, cutoff, q).run(s, circular);
}

void Synth::bandpass(Signal& s, int32_t rate, double centre, double q, bool circular)
{
    design(1, rate, centre, q).run(s, circular);
}

void Synth::highpass(Signal& s, int32_t rate, double cutoff, double q, bool circular)
{
    design(2, rate, cutoff, q).run(s, circular);
}

void Synth::sweptBandpass(Signal& s, int32_t rate, double f0, double f1, double q)
{
    double low = 0.0;
    double band = 0.0;
    const double damping = 1.0 / q;
    for (size_t i = 0; i < s.size(); ++i)
    {
        double t = s.size() > 1 ? static_cast<double>(i) / static_cast<double>(s.size() - 1) : 0.0;
        // The glide is the same as in tone, but the frequency is capped at 16% of the rate (7056
        // Hz at 44100 Hz), which keeps k below about 0.97.
        double f = std::min(f0 * std::pow(f1 / f0, t), rate * 0.16);
        double k = 2.0 * std::sin(pi * f / rate);
        // Chamberlin update order: the high-pass output feeds the band integrator, which then
        // feeds the low integrator.
        double high = static_cast<double>(s[i]) - low - damping * band;
        band += k * high;
        low += k * band;
        s[i] = static_cast<float>(band * damping); // unity gain at the centre
    }
}

void Synth::mixInto(Signal& dst, const Signal& src, double g, int32_t offset, bool wrap)
{
    if (dst.empty())
    {
        // Returning on an empty destination also avoids the modulo by zero below.
        return;
    }
    const auto n = static_cast<int64_t>(dst.size());
    for (size_t i = 0; i < src.size(); ++i)
    {
        int64_t j = offset + static_cast<int64_t>(i);
        if (wrap)
        {
            // The double modulo brings negative positions back into range: with n = 100, j = -3
            // becomes 97. A source longer than the destination wraps round more than once and adds
            // onto itself.
            j = ((j % n) + n) % n;
        }
        if (j >= 0 && j < n)
        {
            dst[static_cast<size_t>(j)] += static_cast<float>(static_cast<double>(src[i]) * g);
        }
    }
}

StereoSound::StereoSound(int32_t sampleRate, int32_t frames)
    : mRate(sampleRate), mLeft(static_cast<size_t>(frames)), mRight(static_cast<size_t>(frames))
{
    if (frames <= 0)
    {
        throw lang::Error("sound: no samples");
    }
}

void StereoSound::add(const Signal& mono, double gainLeft, double gainRight, int32_t offset, bool wrap)
{
    Synth::mixInto(mLeft, mono, gainLeft, offset, wrap);
    Synth::mixInto(mRight, mono, gainRight, offset, wrap);
}

void StereoSound::normalize(double target)
{
    double p = peak();
    // A silent sound is left as it is, which avoids dividing by zero.
    if (p > 0.0)
    {
        Synth::gain(mLeft, target / p);
        Synth::gain(mRight, target / p);
    }
}

void StereoSound::startAtZeroCrossing()
{
    const size_t n = mLeft.size();
    size_t best = 0;
    double bestScore = 1e300;
    for (size_t i = 0; i < n; ++i)
    {
        // The sample before i is taken circularly, so i = 0 compares the first sample with the
        // last.
        float prev = mLeft[(i + n - 1) % n];
        if ((prev < 0.0f) == (mLeft[i] < 0.0f))
        {
            continue;
        }
        // The score sums the magnitudes on both sides of the crossing in both channels. The strict
        // comparison keeps the earliest of equal scores. With no crossing, best stays 0 and the
        // rotations change nothing.
        double score =
            std::fabs(mLeft[i]) + std::fabs(prev) + std::fabs(mRight[i]) + std::fabs(mRight[(i + n - 1) % n]);
        if (score < bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    std::rotate(mLeft.begin(), mLeft.begin() + static_cast<std::ptrdiff_t>(best), mLeft.end());
    std::rotate(mRight.begin(), mRight.begin() + static_cast<std::ptrdiff_t>(best), mRight.end());
}

double StereoSound::peak() const
{
    double p = 0.0;
    for (const Signal* s : {&mLeft, &mRight})
    {
        for (float v : *s)
        {
            p = std::max(p, static_cast<double>(std::fabs(v)));
        }
    }
    return p;
}

double StereoSound::seconds() const
{
    return static_cast<double>(mLeft.size()) / mRate;
}

int32_t StereoSound::rate() const
{
    return mRate;
}

const Signal& StereoSound::left() const
{
    return mLeft;
}

const Signal& StereoSound::right() const
{
    return mRight;
}

} // namespace authoring
