#pragma once

namespace kha::graphics4
{

// How mip levels are combined (every texture here has one level, so this changes nothing visible).
enum class MipMapFilter
{
    NoMipFilter,
    PointMipFilter,
    LinearMipFilter,
};

} // namespace kha::graphics4
