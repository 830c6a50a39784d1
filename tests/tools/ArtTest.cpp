// Paths, the rasteriser, the synthesiser, glyph outlines and the timeline replay used by the checks.
#include "authoring/Canvas.h"
#include "authoring/Font.h"
#include "authoring/Path.h"
#include "authoring/Synth.h"
#include "authoring/TimelineFrames.h"

#include "lang/Error.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using authoring::Canvas;
using authoring::Path;

// The first contour holds five segments, from h, v, L, q and T: z closes it without adding one,
// and the lower-case m starts the second contour. L accepts a comma between its coordinates, and q
// is relative to the pen at (0, 0), so its control is (1, 1) and it ends at (2, 0).
TEST(Path, ParsesAbsoluteRelativeAndShorthandCommands)
{
    Path p = Path::parse("M 10 20 h 5 v 5 L 0,0 q 1 1 2 0 T 4 0 z m 1 1 l 2 0");
    ASSERT_EQ(p.contours().size(), 2u);
    const auto& c = p.contours()[0];
    EXPECT_DOUBLE_EQ(c.start.x, 10);
    ASSERT_EQ(c.segments.size(), 5u);
    EXPECT_DOUBLE_EQ(c.segments[0].to.x, 15);
    EXPECT_DOUBLE_EQ(c.segments[1].to.y, 25);
    EXPECT_TRUE(c.segments[3].curved);
    // T reflects the previous control point (1, 1) about the pen (2, 0).
    EXPECT_DOUBLE_EQ(c.segments[4].control.x, 3);
    EXPECT_DOUBLE_EQ(c.segments[4].control.y, -1);
    // After Z the pen is back at the start, so the relative move lands at (11, 21).
    EXPECT_DOUBLE_EQ(p.contours()[1].start.x, 11);
    EXPECT_DOUBLE_EQ(p.contours()[1].segments[0].to.x, 13);
    // Each of these fails differently: a line before any move, a move with one coordinate, an
    // unknown command letter, and a coordinate that is not a finite number.
    for (const char* bad : {"L 1 2", "M 1", "M 1 2 X 3", "M 1 2 L 3 nan"})
    {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Path::parse(bad), lang::Error);
    }
}

// Adds up each pixel's alpha as a fraction of full coverage, so an opaque fill gives roughly its
// covered area in square pixels.
double alphaSum(const Canvas& c)
{
    double sum = 0;
    for (int32_t y = 0; y < c.height(); ++y)
    {
        for (int32_t x = 0; x < c.width(); ++x)
        {
            sum += c.get(x, y).a / 255.0;
        }
    }
    return sum;
}

TEST(Canvas, CoverageMatchesTheAreaAndHolesSubtract)
{
    Canvas square(8, 8);
    square.fill(Path::rect(1, 1, 3, 2), {255, 0, 0, 255});
    // A 3 by 2 rectangle on whole-pixel edges covers six pixels fully, so the sum is 6.
    EXPECT_NEAR(alphaSum(square), 6.0, 0.02);
    EXPECT_EQ(square.get(2, 2), (authoring::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(square.get(5, 5).a, 0);

    Canvas half(4, 4);
    // The rectangle spans x 0.5 to 1.5, so pixel column 0 is half covered and gets about 255 / 2 =
    // 128.
    half.fill(Path::rect(0.5, 0, 1, 4), {0, 0, 0, 255});
    EXPECT_NEAR(half.get(0, 1).a, 128, 1);

    Canvas ring(40, 40);
    Path p = Path::ellipse(20, 20, 15, 15);
    // The inner circle is a second contour of the same path, and the empty centre pixel shows that
    // it cuts a hole instead of adding to the fill.
    p.append(Path::ellipse(20, 20, 8, 8));
    ring.fill(p, {0, 0, 0, 255});
    const double pi = std::acos(-1.0);
    // The ring's area is pi * (225 - 64), about 505.8 square pixels.
    EXPECT_NEAR(alphaSum(ring), pi * (15 * 15 - 8 * 8), 8.0);
    EXPECT_EQ(ring.get(20, 20).a, 0);

    // A canvas with zero width is rejected.
    EXPECT_THROW(Canvas(0, 5), lang::Error);
}

TEST(Canvas, PremultipliesOnlyTranslucentPixels)
{
    Canvas c(2, 1);
    c.set(0, 0, {200, 100, 50, 255});
    c.set(1, 0, {200, 100, 50, 0});
    // The opaque pixel keeps its colour, and the fully transparent one comes back as all zeros.
    EXPECT_EQ(c.premultiplied(), (std::vector<uint8_t>{200, 100, 50, 255, 0, 0, 0, 0}));
}

TEST(Synth, SameSeedSameSamplesAndSeamlessLoops)
{
    authoring::Synth a(44100, 9);
    authoring::Synth b(44100, 9);
    // The same sample rate and seed give identical noise.
    EXPECT_EQ(a.noise(0.01), b.noise(0.01));

    // A tone of whole cycles, rotated to a zero crossing, wraps with no larger step than inside it.
    authoring::StereoSound loop(44100, 44100);
    // At 441 Hz over one second at 44100 samples per second, the tone has exactly 441 cycles of
    // 100 samples each.
    loop.add(a.tone(authoring::Synth::Wave::Sine, 441, 441, 1.0), 1.0, 0.5);
    authoring::Signal n = a.noise(1.0);
    authoring::Synth::lowpass(n, 44100, 300, 0.7, true);
    loop.add(n, 0.3, 0.3);
    loop.startAtZeroCrossing();
    const auto& l = loop.left();
    // The last and first samples lie on opposite sides of zero, so the loop's wrap crosses zero.
    EXPECT_NE(l.back() < 0.0f, l.front() < 0.0f);
    float maxStep = 0;
    for (size_t i = 1; i < l.size(); ++i)
    {
        maxStep = std::max(maxStep, std::fabs(l[i] - l[i - 1]));
    }
    // The step across the wrap, from the last sample to the first, may be no larger than the
    // largest step between neighbouring samples.
    EXPECT_LE(std::fabs(l.front() - l.back()), maxStep);

    loop.normalize(0.5);
    EXPECT_NEAR(loop.peak(), 0.5, 1e-6);
}

TEST(Synth, SweptBandPassKeepsItsBandAndCutsOthers)
{
    authoring::Synth s(44100, 1);
    // Only the second half of the signal is measured.
    auto rms = [](const authoring::Signal& v)
    {
        double sum = 0;
        for (size_t i = v.size() / 2; i < v.size(); ++i)
        {
            sum += static_cast<double>(v[i]) * static_cast<double>(v[i]);
        }
        return std::sqrt(sum / static_cast<double>(v.size() / 2));
    };
    authoring::Signal inBand = s.tone(authoring::Synth::Wave::Sine, 1000, 1000, 0.2);
    authoring::Signal outOfBand = inBand;
    authoring::Synth::sweptBandpass(inBand, 44100, 1000, 1000, 2.0);
    authoring::Synth::sweptBandpass(outOfBand, 44100, 100, 100, 2.0);
    // A unit sine has an RMS of sqrt(0.5), about 0.707, so a 1000 Hz tone in a band centred on
    // 1000 Hz passes at about full level.
    EXPECT_NEAR(rms(inBand), std::sqrt(0.5), 0.05);
    // The same tone through a band at 100 Hz keeps less than a fifth of that RMS.
    EXPECT_LT(rms(outOfBand), rms(inBand) / 5);
}

TEST(Font, GlyphOutlinesHaveTheirHolesAndAdvance)
{
    authoring::Font font(ZV_DEJAVU_SANS);
    EXPECT_EQ(font.outline("O", 100, 0, 0).contours().size(), 2u);
    EXPECT_EQ(font.outline("I", 100, 0, 0).contours().size(), 1u);
    Path two = font.outline("II", 100, 0, 0);
    // The second glyph of a string is placed to the right of the first.
    EXPECT_GT(two.contours()[1].start.x, two.contours()[0].start.x);
    EXPECT_GT(font.width("WW", 50), font.width("W", 50));
    // Glyphs stand above the baseline: y grows downwards.
    for (const auto& poly : font.outline("I", 100, 0, 0).flatten())
    {
        for (const auto& pt : poly)
        {
            EXPECT_LE(pt.y, 0.01);
        }
    }
    // A font file that does not exist raises an error.
    EXPECT_THROW(authoring::Font("/nonexistent.ttf"), lang::Error);
}

TEST(TimelineFrames, CountsFramesLikeTheImporter)
{
    using authoring::Matrix;
    authoring::Timeline t;
    t.showFrame().showFrame(); // nothing placed yet: no frames
    // place takes the depth first: the object with id 1 goes to depth 5, and the one with id 2
    // goes to depth 1.
    t.label("a").place(5, 1, Matrix::translate(0, 0)).place(1, 2, Matrix::translate(0, 0)).showFrame();
    t.modify(5, Matrix::translate(1, 0)).label("b").showFrame();
    t.remove(1).showFrame();
    // The predicate marks only id 2 as a clip. The two empty leading frames are dropped, which
    // leaves three frames.
    authoring::TimelineFrames f(t, [](int32_t id) { return id == 2; });
    ASSERT_EQ(f.frames().size(), 3u);
    // Items come in depth order, so depth 1 comes before depth 5.
    EXPECT_EQ(f.frames()[0].items[0].depth, 1);
    EXPECT_EQ(f.frames()[0].clips.size(), 1u);
    // A move of 1 pixel shows up as tx 20, in twentieths of a pixel.
    EXPECT_EQ(f.frames()[1].items[1].matrix.tx, 20);
    EXPECT_TRUE(f.frames()[2].clips.empty());
    ASSERT_EQ(f.labels().size(), 2u);
    EXPECT_EQ(f.labels()[1].name, "b");
    // Because the empty frames are dropped, the label "b" falls on frame 1.
    EXPECT_EQ(f.labels()[1].frame, 1);

    authoring::Timeline bad;
    // Removing depth 2, where nothing was placed, is an error.
    bad.place(1, 1, Matrix::translate(0, 0)).remove(2);
    EXPECT_THROW(authoring::TimelineFrames(bad, [](int32_t) { return false; }), lang::Error);
    authoring::Timeline over;
    // A second placement at depth 1 while the clip is still there is an error.
    over.place(1, 2, Matrix::translate(0, 0)).place(1, 3, Matrix::translate(0, 0));
    EXPECT_THROW(authoring::TimelineFrames(over, [](int32_t id) { return id == 2; }), lang::Error);
}

} // namespace
