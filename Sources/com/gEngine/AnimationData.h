#pragma once

#include "com/gEngine/Dummy.h"
#include "com/gEngine/Frame.h"
#include "com/gEngine/Label.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com::gEngine
{

// For each frame, that frame's attachment points.
using DummyTable = std::vector<std::vector<std::shared_ptr<Dummy>>>;

// A named animation over one texture, shared by every sprite made from it.
class AnimationData
{
public:
    // The name the sprite-sheet registry finds it by; unset matches no name.
    std::optional<std::string> name;
    // Index into the renderer's texture table; -1 for no texture.
    int32_t texturesID = -1;
    std::vector<std::shared_ptr<Frame>> frames;
    // Unset (null) when the builder gave none.
    std::shared_ptr<DummyTable> dummys;
    // Unset (null) when the builder gave none; in ascending order of their frames.
    std::shared_ptr<LabelList> labels;

    // Deep copy sharing no array, frame, dummy or label with this one; unset lists stay unset.
    std::shared_ptr<AnimationData> clone() const;
};

} // namespace com::gEngine
