/*
 * Packs float or integer channels into ARGB bytes, clamping each to 0..255, and reads them back as
 * fractions of 255.
 */
#include "kha/Color.h"

#include <cmath>

namespace kha
{

namespace
{

uint32_t channel(float value)
{
    const float scaled = value * 255.0f;
    // Written as not-greater-than-zero so that NaN and negatives both give 0; 0.5 scales to 127.5
    // and truncates to 127.
    if (!(scaled > 0.0f))
    {
        return 0;
    }
    if (scaled >= 255.0f)
    {
        return 255;
    }
    return static_cast<uint32_t>(scaled);
}

uint32_t byteChannel(int32_t value)
{
    return value < 0 ? 0u : value > 255 ? 255u : static_cast<uint32_t>(value);
}

} // namespace

Color Color::fromFloats(float r, float g, float b, float a)
{
    return Color((channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b));
}

Color Color::fromBytes(int32_t r, int32_t g, int32_t b, int32_t a)
{
    return Color((byteChannel(a) << 24) | (byteChannel(r) << 16) | (byteChannel(g) << 8) | byteChannel(b));
}

float Color::get_R() const
{
    // Dividing the byte by 255 means 127 reads back as about 0.498, not the 0.5 it came from.
    return static_cast<float>(get_Rb()) / 255.0f;
}

float Color::get_G() const
{
    return static_cast<float>(get_Gb()) / 255.0f;
}

float Color::get_B() const
{
    return static_cast<float>(get_Bb()) / 255.0f;
}

float Color::get_A() const
{
    return static_cast<float>(get_Ab()) / 255.0f;
}

} // namespace kha
