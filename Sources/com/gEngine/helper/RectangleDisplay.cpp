/*
 * Builds one shared unit-square animation and makes every rectangle a sprite of it. init must run
 * before the first constructor, which reads the shared data through requireData.
 */
#include "com/gEngine/helper/RectangleDisplay.h"

#include "lang/Error.h"

namespace com::gEngine::helper
{

std::shared_ptr<AnimationData> RectangleDisplay::data;

namespace
{

const std::shared_ptr<AnimationData>& requireData()
{
    // Failing here gives a clear error instead of a sprite built on no animation.
    if (!RectangleDisplay::data)
    {
        throw lang::Error("RectangleDisplay used before RectangleDisplay::init");
    }
    return RectangleDisplay::data;
}

} // namespace

void RectangleDisplay::init(int32_t textureId)
{
    auto animation = std::make_shared<AnimationData>();
    animation->name = "rec?";
    animation->texturesID = textureId;
    animation->dummys = std::make_shared<DummyTable>();
    auto frame = std::make_shared<Frame>();
    // The unit square, corners top-left, top-right, bottom-left, bottom-right.
    frame->vertexs = {0, 0, 1, 0, 0, 1, 1, 1};
    // The UVs match the vertices, so the whole texture maps onto the square.
    frame->UVs = {0, 0, 1, 0, 0, 1, 1, 1};
    frame->drawArea = std::make_shared<DrawArea>(0, 0, 1, 1);
    animation->frames.push_back(frame);
    data = animation;
}

RectangleDisplay::RectangleDisplay() : BasicSprite(requireData()) {}

void RectangleDisplay::setColor(int32_t r, int32_t g, int32_t b)
{
    // Each channel is scaled to 0 to 1, with alpha 1: 255, 128, 0 gives 1, about 0.502 and 0.
    colorAdd(r / 255.0, g / 255.0, b / 255.0, 1);
}

} // namespace com::gEngine::helper
