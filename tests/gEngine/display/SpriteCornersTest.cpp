#include "com/gEngine/display/SpriteCorners.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>

using com::gEngine::display::SpriteCorners;
using kha::math::FastMatrix4;
using kha::math::FastVector2;

// Named, not anonymous: the test files of an executable are compiled as one unit.
namespace corners
{

constexpr float kInfinity = std::numeric_limits<float>::infinity();
const float kQuietNaN = std::numeric_limits<float>::quiet_NaN();

// The values at which a term left out could show: zeros of both signs, denormals, values whose products
// overflow, infinities and NaNs of both signs.
const std::array<float, 18> kSpecial = {0.0f,   -0.0f,  1e-45f,    -1e-45f,    1.1754942e-38f, 1.17549435e-38f,
                                        1.0f,   -1.0f,  0.5f,      3e38f,      -3e38f,         3.4028235e38f,
                                        1e-20f, -7.25f, kInfinity, -kInfinity, kQuietNaN,      -kQuietNaN};

std::string hex(float value)
{
    std::ostringstream text;
    text << std::hexfloat << value << " (0x" << std::hex << std::bit_cast<uint32_t>(value) << ")";
    return text.str();
}

// Random sprites, transforms and corners from a fixed seed: each value is one of kSpecial with the probability
// `special`, otherwise an ordinary value of random sign and a magnitude between 2^-20 and 2^20.
class Sprites
{
public:
    explicit Sprites(double special_) : special(special_) {}

    float value()
    {
        if (pick(generator) < special)
        {
            return kSpecial[std::uniform_int_distribution<size_t>(0, kSpecial.size() - 1)(generator)];
        }
        const float magnitude = std::exp2(std::uniform_real_distribution<float>(-20.0f, 20.0f)(generator));
        return pick(generator) < 0.5 ? magnitude : -magnitude;
    }

    SpriteCorners::Placement placement()
    {
        SpriteCorners::Placement p;
        for (float* field :
             {&p.x, &p.y, &p.pivotX, &p.pivotY, &p.cosAng, &p.sinAng, &p.offsetX, &p.offsetY, &p.scaleX, &p.scaleY})
        {
            *field = value();
        }
        return p;
    }

    // A planar matrix built as the stage, a camera and a layer build theirs (as 4x4 products), or, one time in
    // four, every element random: the z and w rows do not reach the corners.
    FastMatrix4 transform()
    {
        if (pick(generator) < 0.25)
        {
            FastMatrix4 m;
            for (int c = 0; c < 4; ++c)
            {
                for (int r = 0; r < 4; ++r)
                {
                    m.set(c, r, value());
                }
            }
            return m;
        }
        std::array<float, 11> v{};
        for (float& element : v)
        {
            element = value();
        }
        const FastMatrix4 turn(std::cos(v[0]), -std::sin(v[0]), 0, 0, std::sin(v[0]), std::cos(v[0]), 0, 0, 0, 0, 1, 0,
                               0, 0, 0, 1);
        return FastMatrix4::scale(v[1], v[2], 1) * FastMatrix4::translation(v[3], v[4], 0) *
               FastMatrix4::translation(v[5], v[6], 0) * FastMatrix4::scale(v[7], v[8], 1) * turn *
               FastMatrix4::translation(v[9], v[10], 0);
    }

private:
    double special;
    std::mt19937 generator{52};
    std::uniform_real_distribution<double> pick{0.0, 1.0};
};

bool sameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

struct Tally
{
    int exact = 0;
    int declined = 0;
    // Declined corners whose planar value differs from the chain's: the check is what keeps them out.
    int declinedAndDifferent = 0;
};

// Places `count` random corners both ways; fails at the first exact corner whose bits differ from the chain's.
Tally compare(Sprites& sprites, int count)
{
    Tally tally;
    for (int k = 0; k < count; ++k)
    {
        const FastMatrix4 transform = sprites.transform();
        const SpriteCorners::Placement p = sprites.placement();
        const float vx = sprites.value();
        const float vy = sprites.value();
        const FastVector2 chain = SpriteCorners::place(SpriteCorners::model(transform, p), p, vx, vy);
        if (!SpriteCorners::applies(transform))
        {
            continue;
        }
        const FastVector2 planar = SpriteCorners(transform, p).place(vx, vy);
        if (!SpriteCorners::exact(planar.x * planar.y))
        {
            ++tally.declined;
            tally.declinedAndDifferent += !sameBits(planar.x, chain.x) || !sameBits(planar.y, chain.y);
            continue;
        }
        ++tally.exact;
        if (!sameBits(planar.x, chain.x) || !sameBits(planar.y, chain.y))
        {
            ADD_FAILURE() << "sprite " << k << ": planar (" << hex(planar.x) << ", " << hex(planar.y)
                          << ") but the chain gives (" << hex(chain.x) << ", " << hex(chain.y) << ")";
            return tally;
        }
    }
    return tally;
}

} // namespace corners

using namespace corners;

TEST(SpriteCorners, ExactPlanarCornersAreTheChainsBitForBitAmongSpecialValues)
{
    Sprites sprites(0.1);
    const Tally tally = compare(sprites, 200000);
    EXPECT_GT(tally.exact, 80000);
    // Zeros of the other sign, infinities and NaNs do come out of the planar rows, and are kept out.
    EXPECT_GT(tally.declinedAndDifferent, 1000);
}

TEST(SpriteCorners, PlanarCornersOfOrdinarySpritesAreTheChainsBitForBit)
{
    Sprites sprites(0.0);
    const Tally tally = compare(sprites, 300000);
    // Only overflow declines an ordinary corner.
    EXPECT_GT(tally.exact, 290000);
    EXPECT_LT(tally.declined, 10000);
}

TEST(SpriteCorners, AppliesUnlessTheZColumnCanReachXOrY)
{
    struct Case
    {
        float m20, m21;
        bool applies;
    };
    const Case cases[] = {
        {0, 0, true},           {-0.0f, 3e38f, true},  {kInfinity, 0, false},
        {0, -kInfinity, false}, {kQuietNaN, 0, false}, {0, -kQuietNaN, false},
    };
    for (const auto& testCase : cases)
    {
        FastMatrix4 m;
        m._20 = testCase.m20;
        m._21 = testCase.m21;
        // The z and w rows never enter.
        m._02 = kQuietNaN;
        m._33 = kInfinity;
        EXPECT_EQ(SpriteCorners::applies(m), testCase.applies) << testCase.m20 << ", " << testCase.m21;
    }
}

TEST(SpriteCorners, ExactForAProductFiniteAndNotZero)
{
    const float max = std::numeric_limits<float>::max();
    struct Case
    {
        float product;
        bool exact;
    };
    const Case cases[] = {
        {1, true},      {-1, true},         {1e-45f, true},      {-max, true},       {0, false},
        {-0.0f, false}, {kInfinity, false}, {-kInfinity, false}, {kQuietNaN, false}, {-kQuietNaN, false},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(SpriteCorners::exact(testCase.product), testCase.exact) << testCase.product;
    }
}
