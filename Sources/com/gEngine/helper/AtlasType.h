#pragma once

#include <string>

namespace com::gEngine::helper
{

// Kinds of texture atlas.
enum class AtlasType
{
    Image,
    Sparrow,
    SpriteSheet,
};

// "AtlasType." followed by the constructor name.
inline std::string toString(AtlasType type)
{
    switch (type)
    {
    case AtlasType::Image:
        return "AtlasType.Image";
    case AtlasType::Sparrow:
        return "AtlasType.Sparrow";
    case AtlasType::SpriteSheet:
        return "AtlasType.SpriteSheet";
    }
    return "AtlasType.Image";
}

} // namespace com::gEngine::helper
