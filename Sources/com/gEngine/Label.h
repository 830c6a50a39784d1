#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace com::gEngine
{

// A named frame range: it starts at frame and runs to the frame before the next label's frame (the last
// label to the timeline's last frame). Labels are matched by exact, case-sensitive text.
class Label
{
public:
    std::string text;
    int32_t frame = 0;

    Label() = default;
    Label(std::string text_, int32_t frame_) : text(std::move(text_)), frame(frame_) {}

    std::shared_ptr<Label> clone() const { return std::make_shared<Label>(text, frame); }
};

// Labels in ascending order of their first frame; shared by an animation and the timelines playing it, so read-only
// once listed.
using LabelList = std::vector<std::shared_ptr<const Label>>;

} // namespace com::gEngine
