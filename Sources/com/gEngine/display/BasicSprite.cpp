#include "com/gEngine/display/BasicSprite.h"

#include "com/gEngine/Filter.h"
#include "com/gEngine/display/Blend.h"
#include "com/gEngine/display/IDrawContainer.h"
#include "com/gEngine/painters/PaintMode.h"
#include "com/gEngine/painters/Painter.h"
#include "com/gEngine/painters/PainterAlpha.h"
#include "com/gEngine/painters/PainterColorTransform.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <cmath>

namespace com::gEngine::display
{

using kha::math::FastMatrix3;
using kha::math::FastMatrix4;
using kha::math::FastVector4;

std::array<std::shared_ptr<painters::Painter>, 3> BasicSprite::simplePainters;
std::array<std::shared_ptr<painters::Painter>, 3> BasicSprite::alphaPainters;
std::array<std::shared_ptr<painters::Painter>, 3> BasicSprite::colorPainters;
bool BasicSprite::paintersInitialized = false;

namespace
{

constexpr double kFrameTime = 1.0 / 30.0;

enum class Layout
{
    Simple,
    Alpha,
    Color,
};

constexpr int32_t floatsPerVertex(Layout layout)
{
    return layout == Layout::Simple ? 4 : layout == Layout::Alpha ? 5 : 12;
}

int32_t frameCount(const std::shared_ptr<AnimationData>& data)
{
    return data ? static_cast<int32_t>(data->frames.size()) : 0;
}

} // namespace

BasicSprite::BasicSprite(std::shared_ptr<AnimationData> animationData)
    : mAnimationData(std::move(animationData)),
      timeline(kFrameTime, frameCount(mAnimationData), mAnimationData ? mAnimationData->labels : nullptr)
{
    if (!paintersInitialized)
    {
        initPainters();
    }
    scaleX = 1.0f;
    scaleY = 1.0f;
    set_rotation(0.0);
    cosAng = static_cast<float>(std::cos(rotation));
    sinAng = static_cast<float>(std::sin(rotation));
    mTextureId = mAnimationData ? mAnimationData->texturesID : -1;
}

void BasicSprite::initPainters()
{
    paintersInitialized = true;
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
    if (blend < BLEND_DEFAULT || blend > BLEND_ADD)
    {
        throw lang::Error(lang::cat("sprite blend ", blend, " is not one of the presets 0, 1 and 2"));
    }
    const Frame* frame = currentFrame();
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

    const FastMatrix4 model = transform * FastMatrix4::translation(x + pivotX, y + pivotY, 0.0f) *
                              FastMatrix4::translation(-pivotX, -pivotY, 0.0f) *
                              FastMatrix4(cosAng, -sinAng, 0, 0, sinAng, cosAng, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1) *
                              FastMatrix4::translation(offsetX, offsetY, 0.0f) *
                              FastMatrix4::scale(scaleX, scaleY, 1.0f);

    const auto& vertexs = frame->vertexs;
    const auto& uvs = frame->UVs;
    const auto& alphas = frame->alphas;
    const auto& colors = frame->colortTransform;

    paintInfo.blend = blend;
    paintInfo.mipMapFilter = mipMapFilter;
    paintInfo.textureFilter = textureFilter;
    paintInfo.texture = mTextureId;
    drawArea.reset();

    // The painter and the layout written come from one choice, so they always agree; colour data wins
    // over corner opacities.
    const bool colored = !colors.empty() || colorTransform;
    const Layout layout = colored ? Layout::Color : !alphas.empty() ? Layout::Alpha : Layout::Simple;
    paintInfo.drawMode = static_cast<int32_t>(layout);
    const auto index = static_cast<size_t>(blend);
    const std::shared_ptr<painters::Painter>& painter = layout == Layout::Color   ? colorPainters[index]
                                                        : layout == Layout::Alpha ? alphaPainters[index]
                                                                                  : simplePainters[index];
    const std::shared_ptr<painters::IPainter> target = painter;
    const int32_t floats = floatsPerVertex(layout);
    const int32_t quads = frame->quadCount();

    // A frame larger than one painter's buffer goes out in several batches (rare: one quad is the norm).
    int32_t quad = 0;
    do
    {
        const int32_t admitted = paintMode.prepareDraw(paintInfo, (quads - quad) * 4, target);
        const int32_t end = quad + admitted / 4;
        std::span<float> buffer = painter->getVertexBuffer();
        int32_t position = painter->getVertexDataCounter();
        if (static_cast<size_t>(position) + static_cast<size_t>(end - quad) * 4 * floats > buffer.size())
        {
            break;
        }
        for (; quad < end; ++quad)
        {
            const int32_t base = 8 * quad;
            for (int32_t corner = 0; corner < 4; ++corner)
            {
                const float vx = vertexs.get(base + 2 * corner);
                const float vy = vertexs.get(base + 2 * corner + 1);
                const FastVector4 point = model.multvec(FastVector4(vx - pivotX, vy - pivotY, 0.0f, 1.0f));
                drawArea.mergeVec4(point);
                float* out = buffer.data() + position;
                out[0] = point.x;
                out[1] = point.y;
                out[2] = uvs.get(base + 2 * corner);
                out[3] = uvs.get(base + 2 * corner + 1);
                if (layout == Layout::Alpha)
                {
                    out[4] = alphas.get(corner);
                }
                else if (layout == Layout::Color)
                {
                    const bool own = colors.empty();
                    out[4] = own ? mulRed : colors.get(base) * mulRed;
                    out[5] = own ? mulGreen : colors.get(base + 1) * mulGreen;
                    out[6] = own ? mulBlue : colors.get(base + 2) * mulBlue;
                    out[7] = own ? mulAlpha : colors.get(base + 3) * mulAlpha;
                    out[8] = own ? addRed : colors.get(base + 4) + addRed;
                    out[9] = own ? addGreen : colors.get(base + 5) + addGreen;
                    out[10] = own ? addBlue : colors.get(base + 6) + addBlue;
                    out[11] = own ? addAlpha : colors.get(base + 7) + addAlpha;
                }
                position += floats;
            }
        }
        painter->setVertexDataCounter(position);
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
    if (auto container = parent.lock())
    {
        container->remove(this);
    }
}

void BasicSprite::getDrawArea(helpers::MinMax& area)
{
    area.merge(drawArea);
}

FastMatrix3 BasicSprite::getTransformation()
{
    return FastMatrix3::translation(x + pivotX + offsetX, y + pivotY + offsetY) * FastMatrix3::scale(scaleX, scaleY) *
           FastMatrix3::rotation(static_cast<float>(rotation));
}

FastMatrix3 BasicSprite::getFinalTransformation()
{
    if (auto container = parent.lock())
    {
        return container->getTransformation() * getTransformation();
    }
    return getTransformation();
}

std::shared_ptr<BasicSprite> BasicSprite::clone() const
{
    return std::make_shared<BasicSprite>(mAnimationData);
}

void BasicSprite::makeUnique()
{
    if (mAnimationData)
    {
        mAnimationData = mAnimationData->clone();
    }
    dataUnique = true;
}

std::shared_ptr<AnimationData> BasicSprite::animationData()
{
    if (!dataUnique)
    {
        makeUnique();
    }
    return mAnimationData;
}

double BasicSprite::set_skewX(double value)
{
    skewX = static_cast<float>(value);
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
    pivotX = static_cast<float>(area->minX + (area->maxX - area->minX) * 0.5);
    pivotY = static_cast<float>(area->minY + (area->maxY - area->minY) * 0.5);
}

std::shared_ptr<DrawArea> BasicSprite::localDrawArea() const
{
    const Frame* frame = currentFrame();
    return frame ? frame->drawArea : nullptr;
}

double BasicSprite::width() const
{
    const auto area = localDrawArea();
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
    const double values[12] = {x, y, u, v, mulR, mulG, mulB, mulA, addR, addG, addB, addA};
    for (int32_t k = 0; k < 12; ++k)
    {
        buffer[offset + k] = static_cast<float>(values[k]);
    }
}

} // namespace com::gEngine::display
