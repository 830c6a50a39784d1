#pragma once

namespace extraSwf::swfDecoder::kit
{

// Point of the polygon kit, in twips.
struct Point
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Point&) const = default;
};

} // namespace extraSwf::swfDecoder::kit
