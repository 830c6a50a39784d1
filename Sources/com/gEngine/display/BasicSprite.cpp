/*
 * Draws the current frame of the sprite's animation by writing its quads straight into one of nine
 * shared painters' vertex buffers, and keeps the sprite's colour, rotation, skew and pivot
 * settings. render picks a vertex layout from the frame's colour and alpha data, asks paintMode
 * for room through prepareDraw, and writes each admitted run of quads either through
 * SpriteCorners' planar placement with unchecked reads or through the full matrix chain with
 * forgiving reads. The bounds of every written corner collect in drawArea. The animation data is
 * shared between sprites until animationData or makeUnique gives one sprite its own copy.
 */
#include "com/gEngine/display/BasicSprite.h"

#include "com/gEngine/Filter.h"
#include "com/gEngine/display/Blend.h"
#include "com/gEngine/display/IDrawContainer.h"
#include "com/gEngine/display/SpriteCorners.h"
#include "com/gEngine/painters/PaintMode.h"
#include "com/gEngine/painters/Painter.h"
#include "com/gEngine/painters/PainterAlpha.h"
#include "com/gEngine/painters/PainterColorTransform.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace com::gEngine::display
{

using kha::math::FastMatrix3;
using kha::math::FastMatrix4;
using kha::math::FastVector2;
using kha::math::FastVector4;

// Filled once by initPainters and indexed by blend (0 default, 1 none, 2 add).
std::array<std::shared_ptr<painters::Painter>, 3> BasicSprite::simplePainters;
std::array<std::shared_ptr<painters::Painter>, 3> BasicSprite::alphaPainters;
std::array<std::shared_ptr<painters::Painter>, 3> BasicSprite::colorPainters;
bool BasicSprite::paintersInitialized = false;

namespace
{

// Duration of one timeline frame: 30 frames a second.
constexpr double kFrameTime = 1.0 / 30.0;

// The enumerator's value is also written as paintInfo.drawMode, so Simple, Alpha and Color go out
// as 0, 1 and 2.
enum class Layout
{
    Simple,
    Alpha,
    Color,
};

constexpr int32_t floatsPerVertex(Layout layout)
{
    // Simple is x, y, u, v; Alpha adds one opacity; Color adds four multipliers and four offsets,
    // so one Color quad takes 4 × 12 = 48 floats.
    return layout == Layout::Simple ? 4 : layout == Layout::Alpha ? 5 : 12;
}

int32_t frameCount(const std::shared_ptr<AnimationData>& data)
{
    return data ? static_cast<int32_t>(data->frames.size()) : 0;
}

// True when every index the corners of quads quads read lies inside the frame's arrays.
bool readsInside(const Frame& frame, Layout layout, int32_t quads)
{
    // Each quad has four corners of two values each, so 3 quads need 24 UVs. Alphas need only 4
    // because every quad reads the same four corner opacities, and an empty colour array is never
    // read.
    const int32_t values = 8 * quads;
    const bool colors = frame.colortTransform.empty() || frame.colortTransform.length() >= values;
    return frame.UVs.length() >= values && (layout != Layout::Alpha || frame.alphas.length() >= 4) &&
           (layout != Layout::Color || colors);
}

// Reads at an index known to lie inside the array.
struct DirectRead
{
    static float at(const lang::Array<float>& values, int32_t index)
    {
        // No bounds check; render takes this path only after readsInside has passed.
        return values.items()[static_cast<size_t>(index)];
    }
};

// The runtime's forgiving read: past the end is 0.
struct CheckedRead
{
    static float at(const lang::Array<float>& values, int32_t index) { return values.get(index); }
};

// The corners through the full chain, always as the chain gives them.
struct ChainCorners
{
    FastMatrix4 model;
    const BasicSprite& sprite;

    FastVector2 place(float vx, float vy) const { return SpriteCorners::place(model, sprite, vx, vy); }
    // Accepts every quad, so a write through ChainCorners always reports success.
    static bool exact(float) { return true; }
};

// The quads first to end - 1 of a sprite's frame, written from out on.
struct QuadRun
{
    const BasicSprite& sprite;
    const Frame& frame;
    int32_t first;
    int32_t end;
    float* out;
};

// The eight colour values of a quad whose vertices start at base: the frame's times and plus the sprite's, or
// the sprite's own when the frame has none.
template <class Read>
void quadColor(const BasicSprite& sprite, const lang::Array<float>& ct, int32_t base, float* color)
{
    // Without per-vertex colour data the sprite's own multipliers and offsets are used unchanged.
    if (ct.empty())
    {
        const float own[8] = {sprite.mulRed, sprite.mulGreen, sprite.mulBlue, sprite.mulAlpha,
                              sprite.addRed, sprite.addGreen, sprite.addBlue, sprite.addAlpha};
        std::copy(std::begin(own), std::end(own), color);
        return;
    }
    // For example, a frame multiplier of 0.5 and a sprite mulRed of 0.8 give 0.4, and a frame
    // offset of 0.1 plus an addRed of 0.2 gives 0.3.
    color[0] = Read::at(ct, base) * sprite.mulRed;
    color[1] = Read::at(ct, base + 1) * sprite.mulGreen;
    color[2] = Read::at(ct, base + 2) * sprite.mulBlue;
    color[3] = Read::at(ct, base + 3) * sprite.mulAlpha;
    color[4] = Read::at(ct, base + 4) + sprite.addRed;
    color[5] = Read::at(ct, base + 5) + sprite.addGreen;
    color[6] = Read::at(ct, base + 6) + sprite.addBlue;
    color[7] = Read::at(ct, base + 7) + sprite.addAlpha;
}

// Writes the run's corners in the layout and merges them into bounds; false when a corner is not exact for
// Corners (the run is then to be written again another way).
template <Layout layout, class Read, class Corners>
bool writeLayout(const QuadRun& run, const Corners& corners, helpers::MinMax& bounds)
{
    const Frame& frame = run.frame;
    float* out = run.out;
    // Cleared by any single quad that fails Corners::exact, which sends the whole run to the other
    // path.
    bool exact = true;
    // Grown in a local of its own, which can stay in registers.
    helpers::MinMax grown = bounds;
    for (int32_t quad = run.first; quad < run.end; ++quad)
    {
        const int32_t base = 8 * quad;
        float color[8];
        // The colour is worked out once per quad and copied into each of its four vertices.
        if constexpr (layout == Layout::Color)
        {
            quadColor<Read>(run.sprite, frame.colortTransform, base, color);
        }
        // Of the quad's coordinates, for Corners::exact.
        float product = 1.0f;
        for (int32_t corner = 0; corner < 4; ++corner)
        {
            const int32_t at = base + 2 * corner;
            // The two coordinates of a corner sit at base + 2 × corner; for quad 1, corner 2, that
            // is 8 + 4 = 12, so vertexs[12] and vertexs[13] are read.
            const FastVector2 point = corners.place(Read::at(frame.vertexs, at), Read::at(frame.vertexs, at + 1));
            product = product * point.x * point.y;
            grown.mergeVec4(FastVector4(point.x, point.y));
            out[0] = point.x;
            out[1] = point.y;
            out[2] = Read::at(frame.UVs, at);
            out[3] = Read::at(frame.UVs, at + 1);
            if constexpr (layout == Layout::Alpha)
            {
                // Indexed by the corner alone, so every quad of the frame takes the same four
                // opacities.
                out[4] = Read::at(frame.alphas, corner);
            }
            if constexpr (layout == Layout::Color)
            {
                std::copy(std::begin(color), std::end(color), out + 4);
            }
            out += floatsPerVertex(layout);
        }
        // Every quad is still written when one is not exact; the caller then discards the bounds
        // and rewrites the run in place.
        exact &= Corners::exact(product);
    }
    bounds = grown;
    return exact;
}

// Maps the runtime layout to one compile-time instance of writeLayout, so the per-vertex layout
// tests cost nothing inside the loops.
template <class Read, class Corners>
bool writeQuads(Layout layout, const QuadRun& run, const Corners& corners, helpers::MinMax& bounds)
{
    switch (layout)
    {
    case Layout::Simple:
        return writeLayout<Layout::Simple, Read>(run, corners, bounds);
    case Layout::Alpha:
        return writeLayout<Layout::Alpha, Read>(run, corners, bounds);
    case Layout::Color:
        return writeLayout<Layout::Color, Read>(run, corners, bounds);
    }
    // Reached only for a value outside the three layouts. With DirectRead, returning false sends
    // render to the chain path.
    return false;
}

// The run through the full chain with the forgiving reads: what every corner is, kept out of the way of the
// usual path.
[[gnu::noinline]] void writeByChain(Layout layout, const QuadRun& run, const FastMatrix4& transform,
                                    helpers::MinMax& bounds)
{
    // The model matrix is built once per run. The result is not used because ChainCorners accepts
    // every quad.
    writeQuads<CheckedRead>(layout, run, ChainCorners{SpriteCorners::model(transform, run.sprite), run.sprite}, bounds);
}

} // namespace

// A null animation gives a timeline of zero frames with no labels and a texture id of -1.
BasicSprite::BasicSprite(std::shared_ptr<AnimationData> animationData)
    : mAnimationData(std::move(animationData)),
      timeline(kFrameTime, frameCount(mAnimationData), mAnimationData ? mAnimationData->labels : nullptr)
{
    if (!paintersInitialized)
    {
        // The first sprite constructed builds the shared painters for every later one.
        initPainters();
    }
    scaleX = 1.0f;
    scaleY = 1.0f;
    set_rotation(0.0);
    // set_rotation skips its caching when the value equals the current rotation, so the cached
    // cosine and sine are set here directly.
    cosAng = static_cast<float>(std::cos(rotation));
    sinAng = static_cast<float>(std::sin(rotation));
    // Copied once, so a later change to the animation's texturesID does not reach this sprite.
    mTextureId = mAnimationData ? mAnimationData->texturesID : -1;
}

void BasicSprite::initPainters()
{
    paintersInitialized = true;
    // The order matches BLEND_DEFAULT, BLEND_NONE and BLEND_ADD, the indices render uses.
    const Blend blends[3] = {Blend::blendDefault(), Blend::blendNone(), Blend::blendAdd()};
    for (size_t index = 0; index < 3; ++index)
    {
        simplePainters[index] = painters::Painter::create<painters::Painter>(false, blends[index]);
    }
    for (size_t index = 0; index < 3; ++index)
    {
        alphaPainters[index] = painters::Painter::create<painters::PainterAlpha>(false, blends[index]);
    }
    for (size_t index = 0; index < 3; ++index)
    {
        colorPainters[index] = painters::Painter::create<painters::PainterColorTransform>(false, blends[index]);
    }
}

double BasicSprite::set_rotation(double value)
{
    // An unchanged value returns without recomputing the cached sine and cosine.
    if (value == rotation)
    {
        return static_cast<float>(rotation);
    }
    rotation = value;
    sinAng = static_cast<float>(std::sin(value));
    cosAng = static_cast<float>(std::cos(value));
    return static_cast<float>(value);
}

const Frame* BasicSprite::currentFrame() const
{
    // A negative index, an index at or past the frame count, or missing data all give null.
    if (!mAnimationData || timeline.currentFrame < 0 ||
        timeline.currentFrame >= static_cast<int32_t>(mAnimationData->frames.size()))
    {
        return nullptr;
    }
    return mAnimationData->frames[static_cast<size_t>(timeline.currentFrame)].get();
}

void BasicSprite::render(painters::PaintMode& paintMode, const FastMatrix4& transform)
{
    if (!visible)
    {
        return;
    }
    // The blend indexes the three-entry painter tables, so any other value is rejected before
    // anything is drawn.
    if (blend < BLEND_DEFAULT || blend > BLEND_ADD)
    {
        throw lang::Error(lang::cat("sprite blend ", blend, " is not one of the presets 0, 1 and 2"));
    }
    const Frame* frame = currentFrame();
    // This return comes before filterStart, so no filter call happens for a missing frame.
    if (!frame)
    {
        // A frame index outside the animation (a gotoAndStop past the end, an animation without frames)
        // shows nothing this frame.
        drawArea.reset();
        return;
    }
    if (filter)
    {
        filter->filterStart(*this, paintMode);
    }

    // paintInfo is filled before prepareDraw, which receives it along with the painter.
    paintInfo.blend = blend;
    paintInfo.mipMapFilter = mipMapFilter;
    paintInfo.textureFilter = textureFilter;
    paintInfo.texture = mTextureId;
    // Cleared so that drawArea holds only the corners written by this render.
    drawArea.reset();

    // The painter and the layout written come from one choice, so they always agree; colour data wins
    // over corner opacities.
    const bool colored = !frame->colortTransform.empty() || colorTransform;
    // For example, a frame with no colour data but with corner alphas, on a sprite whose
    // colorTransform is false, takes the Alpha layout: 5 floats a vertex and drawMode 1.
    const Layout layout = colored ? Layout::Color : !frame->alphas.empty() ? Layout::Alpha : Layout::Simple;
    paintInfo.drawMode = static_cast<int32_t>(layout);
    const auto index = static_cast<size_t>(blend);
    const std::shared_ptr<painters::Painter>& painter = layout == Layout::Color   ? colorPainters[index]
                                                        : layout == Layout::Alpha ? alphaPainters[index]
                                                                                  : simplePainters[index];
    const int32_t floats = floatsPerVertex(layout);
    const int32_t quads = frame->quadCount();
    // The corners from the x and y rows alone where that is the chain's result (see SpriteCorners), read
    // unchecked where every index read lies inside the frame's arrays; otherwise as the chain and the forgiving
    // reads give them.
    const bool fast = SpriteCorners::applies(transform) && readsInside(*frame, layout, quads);
    // Built even when the fast path is off; it is used only when fast is true.
    const SpriteCorners planar(transform, *this);

    // A frame larger than one painter's buffer goes out in several batches (rare: one quad is the norm).
    int32_t quad = 0;
    // do-while: the body runs once even for a frame of zero quads.
    do
    {
        // The count is in vertices. Asking for 40 vertices (10 quads) and being admitted 24 gives
        // end 6, and the next round asks for the remaining 16.
        const int32_t admitted = paintMode.prepareDraw(paintInfo, (quads - quad) * 4, painter);
        const int32_t end = quad + admitted / 4;
        const std::span<float> buffer = painter->getVertexBuffer();
        const int32_t position = painter->getVertexDataCounter();
        // In floats; for example, 6 Color quads are 6 × 4 × 12 = 288.
        const int32_t written = (end - quad) * 4 * floats;
        // The sum is taken in size_t. A run that would pass the end of the buffer is not written,
        // and the loop stops; filterEnd still runs.
        if (static_cast<size_t>(position) + static_cast<size_t>(written) > buffer.size())
        {
            break;
        }
        const QuadRun run{*this, *frame, quad, end, buffer.data() + position};
        // Each run starts from the bounds of the runs before it, so drawArea covers the whole
        // frame.
        helpers::MinMax bounds = drawArea;
        if (!fast || !writeQuads<DirectRead>(layout, run, planar, bounds))
        {
            // Drops whatever the rejected fast attempt merged before the run is rewritten over the
            // same buffer span.
            bounds = drawArea;
            writeByChain(layout, run, transform, bounds);
        }
        drawArea = bounds;
        // The painter's counter moves only after the run's floats are in place.
        painter->setVertexDataCounter(position + written);
        quad = end;
    } while (quad < quads);

    if (filter)
    {
        filter->filterEnd(paintMode);
    }
}

void BasicSprite::update(double dt)
{
    timeline.update(dt);
}

void BasicSprite::removeFromParent()
{
    // The parent is held weakly; once it is gone, nothing happens.
    if (auto container = parent.lock())
    {
        container->remove(this);
    }
}

void BasicSprite::getDrawArea(helpers::MinMax& area)
{
    // Merges rather than assigns, so a caller can collect the areas of many drawables in one
    // MinMax.
    area.merge(drawArea);
}

FastMatrix3 BasicSprite::getTransformation()
{
    return FastMatrix3::translation(x + pivotX + offsetX, y + pivotY + offsetY) * FastMatrix3::scale(scaleX, scaleY) *
           FastMatrix3::rotation(static_cast<float>(rotation));
}

FastMatrix3 BasicSprite::getFinalTransformation()
{
    // A missing parent gives the sprite's own transformation.
    if (auto container = parent.lock())
    {
        return container->getTransformation() * getTransformation();
    }
    return getTransformation();
}

std::shared_ptr<BasicSprite> BasicSprite::clone() const
{
    // The new sprite shares mAnimationData and starts with dataUnique false.
    return std::make_shared<BasicSprite>(mAnimationData);
}

void BasicSprite::makeUnique()
{
    if (mAnimationData)
    {
        // Copies the animation through AnimationData::clone; other sprites keep the data they had.
        mAnimationData = mAnimationData->clone();
    }
    dataUnique = true;
}

std::shared_ptr<AnimationData> BasicSprite::animationData()
{
    if (!dataUnique)
    {
        // Only the first call copies; later calls return the same private data.
        makeUnique();
    }
    return mAnimationData;
}

double BasicSprite::set_skewX(double value)
{
    skewX = static_cast<float>(value);
    // The tangent is cached alongside the angle; both are stored in single precision.
    tanSkewX = static_cast<float>(std::tan(value));
    return skewX;
}

double BasicSprite::set_skewY(double value)
{
    skewY = static_cast<float>(value);
    tanSkewY = static_cast<float>(std::tan(value));
    return skewY;
}

void BasicSprite::colorAdd(double r, double g, double b, double a)
{
    addRed = static_cast<float>(r);
    addGreen = static_cast<float>(g);
    addBlue = static_cast<float>(b);
    addAlpha = static_cast<float>(a);
    // With the default arguments the multipliers sum to 4, so even a call with no arguments turns
    // colorTransform on.
    colorTransform = overrideColorTransform();
}

void BasicSprite::colorMultiplication(double r, double g, double b, double a)
{
    mulRed = static_cast<float>(r);
    mulGreen = static_cast<float>(g);
    mulBlue = static_cast<float>(b);
    mulAlpha = static_cast<float>(a);
    colorTransform = overrideColorTransform();
}

bool BasicSprite::overrideColorTransform() const
{
    const float multipliers = mulRed + mulGreen + mulBlue + mulAlpha;
    return !(multipliers == 0.0f && addRed == 0.0f && addGreen == 0.0f && addBlue == 0.0f && addAlpha == 0.0f);
}

void BasicSprite::recenter()
{
    const auto area = localDrawArea();
    if (!area)
    {
        return;
    }
    // The centre of the frame's bounds; minX -10 and maxX 30 give pivotX 10.
    pivotX = static_cast<float>(area->minX + (area->maxX - area->minX) * 0.5);
    pivotY = static_cast<float>(area->minY + (area->maxY - area->minY) * 0.5);
}

std::shared_ptr<DrawArea> BasicSprite::localDrawArea() const
{
    const Frame* frame = currentFrame();
    // Returns the frame's own shared pointer, so changes through it change the frame.
    return frame ? frame->drawArea : nullptr;
}

double BasicSprite::width() const
{
    const auto area = localDrawArea();
    // 0 when there is no current frame.
    return area ? area->maxX - area->minX : 0.0;
}

double BasicSprite::height() const
{
    const auto area = localDrawArea();
    return area ? area->maxY - area->minY : 0.0;
}

void BasicSprite::writeColorVertex(double x, double y, double u, double v, double mulR, double mulG, double mulB,
                                   double mulA, double addR, double addG, double addB, double addA, float* buffer,
                                   int32_t offset)
{
    // The twelve values in the Color layout's order, each narrowed to float and written at
    // buffer[offset] through buffer[offset + 11].
    const double values[12] = {x, y, u, v, mulR, mulG, mulB, mulA, addR, addG, addB, addA};
    for (int32_t k = 0; k < 12; ++k)
    {
        buffer[offset + k] = static_cast<float>(values[k]);
    }
}

} // namespace com::gEngine::display
