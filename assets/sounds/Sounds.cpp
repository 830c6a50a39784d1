// Sound recipes. Every sound is stereo, 44100 Hz; each has its own dominant pitch or band so a capture can
// tell them apart. Loops (dive, SFX_JetLoopL/R, SFX_Petroleo) are built circularly (notes and filters
// wrap around the end), then rotated to start on a zero crossing, so they repeat without a click.
#include "assets/Content.h"

#include "lang/Error.h"

#include <cmath>
#include <functional>
#include <map>

namespace assets
{

using authoring::Signal;
using authoring::StereoSound;
using authoring::Synth;

namespace
{

constexpr int32_t rate = 44100;

// Peak levels. The mixer adds its channels and clips at full scale, so the levels are set for the loudest
// moment of the level: both jets starting with every start sound doubled (a jet's start plays beside the
// body's turn, which plays the left start sound too), over both jet loops and the music or the oil's
// bubbling, peaks aligned, stays below full scale with a little room. A crash, a power-up or the death
// sound over the loops and the music or oil fits as well. The win fanfare plays alone.
constexpr double jetStartPeak = 0.18;
constexpr double jetLoopPeak = 0.15;
constexpr double musicPeak = 0.27;
constexpr double bubblingPeak = 0.24;
constexpr double crashPeak = 0.425;
constexpr double powerupPeak = 0.375;
constexpr double deadPeak = 0.4;
constexpr double fanfarePeak = 0.8;

double note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

Signal pluck(Synth& s, Synth::Wave wave, double f, double seconds, double attack, double release)
{
    Signal v = s.tone(wave, f, f, seconds);
    Synth::adsr(v, rate, attack, seconds * 0.3, 0.6, release);
    return v;
}

// Band-passed noise loop for a jet, one second, louder on one side.
StereoSound jetLoop(double centre, double left, double right, uint32_t seed)
{
    Synth s(rate, seed);
    Signal n = s.noise(1.0);
    Synth::bandpass(n, rate, centre, 1.4, true);
    Signal rumble = s.noise(1.0);
    Synth::lowpass(rumble, rate, 120, 0.707, true);
    StereoSound out(rate, s.samples(1.0));
    out.add(n, left, right);
    out.add(rumble, left * 2.0, right * 2.0);
    out.normalize(jetLoopPeak);
    out.startAtZeroCrossing();
    return out;
}

// A 0.4 s burst whose band sweeps upwards as the jet lights.
StereoSound jetStart(double f0, double f1, double left, double right, uint32_t seed, bool fizz)
{
    Synth s(rate, seed);
    const double len = 0.4;
    StereoSound out(rate, s.samples(len));
    if (fizz)
    {
        Signal swept = s.noise(len);
        Synth::sweptBandpass(swept, rate, f0, f1, 2.0);
        Synth::lowpass(swept, rate, f1 * 1.5);
        Synth::adsr(swept, rate, 0.05, 0.1, 0.8, 0.15);
        out.add(swept, left, right);
    }
    Signal whoosh = s.tone(Synth::Wave::Triangle, f0 * 0.5, f1 * 0.5, len);
    Synth::adsr(whoosh, rate, 0.03, 0.1, 0.6, 0.2);
    out.add(whoosh, left * 0.25, right * 0.25);
    out.normalize(jetStartPeak);
    return out;
}

StereoSound crash()
{
    Synth s(rate, 21);
    const double len = 0.5;
    StereoSound out(rate, s.samples(len));
    Signal hit = s.noise(len);
    Synth::lowpass(hit, rate, 2500);
    Synth::adsr(hit, rate, 0.002, 0.12, 0.15, 0.3);
    Signal thump = s.tone(Synth::Wave::Sine, 150, 60, len);
    Synth::adsr(thump, rate, 0.002, 0.2, 0.2, 0.25);
    Signal clank = s.tone(Synth::Wave::Square, 1180, 1100, 0.18);
    Synth::lowpass(clank, rate, 3000);
    Synth::adsr(clank, rate, 0.001, 0.05, 0.3, 0.1);
    out.add(hit, 0.8, 0.8);
    out.add(thump, 1.0, 1.0);
    out.add(clank, 0.25, 0.3, s.samples(0.03));
    out.normalize(crashPeak);
    return out;
}

// Two seconds of slow, thick bubbling: rising blips over a low churn, wrapped round the loop end.
StereoSound bubbling()
{
    Synth s(rate, 33);
    const double len = 2.0;
    const int32_t n = s.samples(len);
    StereoSound out(rate, n);
    Signal churn = s.noise(len);
    Synth::lowpass(churn, rate, 90, 0.9, true);
    out.add(churn, 2.5, 2.5);
    for (int i = 0; i < 22; ++i)
    {
        double f = 180 + 160 * s.random();
        double d = 0.05 + 0.07 * s.random();
        Signal blip = s.tone(Synth::Wave::Sine, f, f * 1.8, d);
        Synth::adsr(blip, rate, 0.005, d * 0.4, 0.5, d * 0.5);
        double pan = s.random();
        out.add(blip, 0.5 * (1 - pan) + 0.2, 0.5 * pan + 0.2, static_cast<int32_t>(s.random() * n), true);
    }
    out.normalize(bubblingPeak);
    out.startAtZeroCrossing();
    return out;
}

StereoSound powerup()
{
    Synth s(rate, 44);
    StereoSound out(rate, s.samples(0.6));
    const int steps[] = {3, 7, 10, 15}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
    {
        Signal v = pluck(s, Synth::Wave::Square, note(steps[i]), 0.22, 0.005, 0.12);
        Synth::lowpass(v, rate, 4000);
        Signal sparkle = pluck(s, Synth::Wave::Sine, note(steps[i] + 12), 0.22, 0.005, 0.12);
        out.add(v, 0.35, 0.35, s.samples(i * 0.11));
        out.add(sparkle, 0.2, 0.3, s.samples(i * 0.11));
    }
    out.normalize(powerupPeak);
    return out;
}

StereoSound dead()
{
    Synth s(rate, 55);
    const double len = 1.0;
    StereoSound out(rate, s.samples(len));
    Signal fall = s.tone(Synth::Wave::Saw, 880, 110, len);
    Synth::lowpass(fall, rate, 1800);
    for (size_t i = 0; i < fall.size(); ++i)
    {
        double t = static_cast<double>(i) / rate;
        fall[i] = static_cast<float>(static_cast<double>(fall[i]) * (0.75 + 0.25 * std::sin(2 * 3.14159265 * 7 * t)));
    }
    Synth::adsr(fall, rate, 0.01, 0.3, 0.7, 0.4);
    out.add(fall, 1.0, 1.0);
    out.normalize(deadPeak);
    return out;
}

StereoSound fanfare()
{
    Synth s(rate, 66);
    const double len = 2.5;
    StereoSound out(rate, s.samples(len));
    struct N
    {
        int step;
        double at;
        double dur;
    };
    const N melody[] = {{-2, 0.0, 0.18}, {2, 0.18, 0.18}, {5, 0.36, 0.18},
                        {10, 0.54, 0.5}, {5, 1.04, 0.16}, {10, 1.2, 1.25}};
    for (const N& m : melody)
    {
        Signal lead = pluck(s, Synth::Wave::Square, note(m.step), m.dur, 0.01, 0.1);
        Synth::lowpass(lead, rate, 3500);
        out.add(lead, 0.35, 0.3, s.samples(m.at));
    }
    for (int step : {-2, 2, 5})
    {
        Signal chord = pluck(s, Synth::Wave::Triangle, note(step - 12), 1.3, 0.05, 0.6);
        out.add(chord, 0.3, 0.35, s.samples(1.2));
    }
    out.normalize(fanfarePeak);
    return out;
}

// Music loop: 15 s at 128 beats a minute (eight bars of 4/4) in A minor: bass, arpeggio and a melody.
StereoSound diveMusic()
{
    Synth s(rate, 77);
    const double beat = 60.0 / 128.0;
    const int32_t n = s.samples(beat * 32);
    StereoSound out(rate, n);
    const int chords[8][3] = {{-12, -9, -5},   {-12, -9, -5},   {-16, -12, -9}, {-16, -12, -9},
                              {-19, -16, -12}, {-19, -16, -12}, {-14, -10, -7}, {-17, -14, -10}};
    for (int bar = 0; bar < 8; ++bar)
    {
        for (int b = 0; b < 4; ++b)
        {
            double at = (bar * 4 + b) * beat;
            Signal bass = pluck(s, Synth::Wave::Triangle, note(chords[bar][0] - 12), beat * 0.9, 0.01, 0.2);
            out.add(bass, 0.55, 0.55, s.samples(at), true);
            for (int k = 0; k < 2; ++k)
            {
                double f = note(chords[bar][(b * 2 + k) % 3] + 12);
                Signal arp = pluck(s, Synth::Wave::Sine, f, beat * 0.45, 0.005, 0.15);
                out.add(arp, k == 0 ? 0.22 : 0.12, k == 0 ? 0.12 : 0.22, s.samples(at + k * beat / 2), true);
            }
        }
    }
    // Melody in beats: step from A4, start, length.
    const double melody[][3] = {{0, 0, 1.5},   {3, 1.5, 0.5}, {7, 2, 1},      {5, 3, 1},       {3, 4, 1.5},
                                {2, 5.5, 0.5}, {0, 6, 2},     {-2, 8, 1.5},   {0, 9.5, 0.5},   {2, 10, 1},
                                {3, 11, 1},    {2, 12, 3},    {-5, 16, 1.5},  {-2, 17.5, 0.5}, {0, 18, 1},
                                {3, 19, 1},    {5, 20, 1.5},  {3, 21.5, 0.5}, {2, 22, 2},      {0, 24, 1},
                                {-2, 25, 1},   {-4, 26, 1},   {-2, 27, 1},    {0, 28, 4}};
    for (const auto& m : melody)
    {
        double dur = m[2] * beat * 0.95;
        Signal lead = pluck(s, Synth::Wave::Square, note(static_cast<int>(m[0])), dur, 0.02, std::min(0.3, dur * 0.4));
        Synth::lowpass(lead, rate, 1800);
        Signal vib =
            pluck(s, Synth::Wave::Sine, note(static_cast<int>(m[0])) * 1.003, dur, 0.04, std::min(0.3, dur * 0.4));
        out.add(lead, 0.16, 0.2, s.samples(m[1] * beat), true);
        out.add(vib, 0.2, 0.16, s.samples(m[1] * beat), true);
    }
    out.normalize(musicPeak);
    out.startAtZeroCrossing();
    return out;
}

} // namespace

StereoSound sound(const std::string& name)
{
    static const std::map<std::string, std::function<StereoSound()>> recipes = {
        {"SFX_JetLoopL", [] { return jetLoop(420, 1.0, 0.35, 3); }},
        {"SFX_JetLoopR", [] { return jetLoop(600, 0.35, 1.0, 4); }},
        {"SFX_JetStartL", [] { return jetStart(300, 1000, 1.0, 0.4, 5, true); }},
        {"SFX_JetStartR", [] { return jetStart(380, 1300, 0.4, 1.0, 6, true); }},
        {"SFX_JetStart_NO_FIZZ", [] { return jetStart(250, 800, 0.8, 0.8, 7, false); }},
        {"SFX_ObstaCULO", crash},
        {"SFX_Petroleo", bubbling},
        {"SFX_Powerup", powerup},
        {"SFX_Dead", dead},
        {"win", fanfare},
        {"dive", diveMusic},
    };
    auto it = recipes.find(name);
    if (it == recipes.end())
    {
        throw lang::Error("no sound recipe named " + name);
    }
    return it->second();
}

} // namespace assets
