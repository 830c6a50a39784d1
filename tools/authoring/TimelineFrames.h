#pragma once

#include "authoring/Timeline.h"

#include <functional>
#include <string>
#include <vector>

namespace authoring
{

// Replays the control tags of a timeline into full frame snapshots the way the game's importer counts
// them: ShowFrames before the first placement or label make no frame, a modify record updates the
// instance at its depth, and a removal of an empty depth is an error. Used to check movies before writing.
class TimelineFrames
{
public:
    struct Instance
    {
        int32_t id = 0;
        int32_t depth = 0;
        Matrix matrix;
        std::string name;
        std::optional<ColorTransform> colorTransform;
        std::optional<BlendMode> blend;
        bool clip = false;
    };
    struct Frame
    {
        std::vector<Instance> items; // ascending depth
        std::vector<Instance> clips; // child clips in placement order
        std::vector<std::string> labels;
    };
    struct Label
    {
        std::string name;
        int32_t frame = 0;
    };

    // isClip tells which character ids are clips (DefineSprite); raises a lang::Error on a removal of an empty
    // depth or a new character placed over a clip.
    TimelineFrames(const Timeline& timeline, const std::function<bool(int32_t)>& isClip);

    const std::vector<Frame>& frames() const;
    std::vector<Label> labels() const;

private:
    std::vector<Frame> mFrames;
};

} // namespace authoring
