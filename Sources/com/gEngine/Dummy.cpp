#include "com/gEngine/Dummy.h"

namespace com::gEngine
{

std::shared_ptr<Dummy> Dummy::clone() const
{
    return std::make_shared<Dummy>(*this);
}

bool Dummy::contains(double x, double y) const
{
    // The edges are summed in single precision and compared in double.
    const double left = pos.x - widthV.x;
    const double right = pos.x + widthV.x;
    const double top = pos.y - heightV.y;
    const double bottom = pos.y + heightV.y;
    return left <= x && x <= right && top <= y && y <= bottom;
}

void Dummy::applyTransform(const helpers::Matrix& transform)
{
    pos = transform.transformPoint(pos);
}

} // namespace com::gEngine
