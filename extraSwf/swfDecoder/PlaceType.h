#pragma once

namespace extraSwf::swfDecoder
{

// What a placed character is.
enum class PlaceType
{
    Shape,
    Sprite,
    Button,
};

} // namespace extraSwf::swfDecoder
