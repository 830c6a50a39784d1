#include "com/gEngine/Frame.h"

namespace com::gEngine
{

std::shared_ptr<Frame> Frame::clone() const
{
    auto copy = std::make_shared<Frame>();
    copyData(vertexs, copy->vertexs);
    copyData(UVs, copy->UVs);
    copyData(alphas, copy->alphas);
    copyData(colortTransform, copy->colortTransform);
    copy->drawArea = drawArea ? drawArea->clone() : nullptr;
    copy->canInterpolate = canInterpolate;
    return copy;
}

void Frame::copyData(const lang::Array<float>& source, lang::Array<float>& target)
{
    // A copy first, so that appending an array to itself reads no moved storage.
    const std::vector<float> values = source.items();
    target.items().insert(target.items().end(), values.begin(), values.end());
}

} // namespace com::gEngine
