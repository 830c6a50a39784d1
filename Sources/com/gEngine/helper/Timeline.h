#pragma once

#include "com/gEngine/Label.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace com::gEngine::helper
{

// Playback clock of a sequence of frames: turns elapsed seconds into a frame index at a fixed time per
// frame, loops or stops at the end, and can restrict playback to the range a label names. The flags
// frameChange, frameJump and frameSkiped describe the latest update only.
//
// An empty timeline (totalFrames 0) stays on frame 0; a frame index outside the frames is the owner's to
// guard (gotoAndStop does not check it).
class Timeline
{
public:
    // Seconds per frame; must be above 0.
    double frameRate;
    // Frames skipped over by the latest update (frames advanced minus one), else 0.
    int32_t frameSkiped = 0;
    int32_t totalFrames;
    int32_t currentFrame = 0;
    bool playing = true;
    // The latest update advanced at least one frame.
    bool frameChange = false;
    bool loop = true;
    // The frame index was set rather than counted forward (also after a wrap or a return into the range).
    bool frameJump = true;
    // Label whose range plays; unset plays the whole timeline.
    std::optional<std::string> currentAnimation;
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    // Shared with the animation, not copied, and read-only; unset reads as no labels.
    std::shared_ptr<const LabelList> labels;
    // Seconds accumulated towards the next frame.
    double currentTime = 0.0;

    Timeline(double frameRate_, int32_t totalFrames_, std::shared_ptr<const LabelList> labels_);

    // Advances by dt seconds; allocates nothing.
    void update(double dt);
    void play() { playing = true; }
    void stop() { playing = false; }
    void gotoAndPlay(int32_t frame);
    void gotoAndStop(int32_t frame);
    // Plays the label's range from its first frame. A running animation of that name goes on unchanged
    // unless force is set. Throws "label " + name + "not found" for an unknown label.
    void playAnimation(const std::string& name, bool loop_ = true, bool force = false);
    // Switches to another label's range at the same offset from its first frame.
    void interchange(const std::string& name);
    // The first label of that text; throws for an unknown one.
    std::shared_ptr<const Label> labelFrame(const std::string& name) const;
    // Last frame of the label's range; throws for an unknown label.
    int32_t labelEnd(const std::string& name) const;
    bool hasLabel(const std::string& name) const;
    // Text of the first label the latest update reached (passed over frames included).
    std::optional<std::string> currentLabel() const;
    // Text of the label starting at frame.
    std::optional<std::string> labelFrameAt(int32_t frame) const;
    int32_t localFrame() const { return currentFrame - firstFrame; }
    bool isComplete() const { return !playing && !loop; }

private:
    // Index of the first label of that text, -1 when none.
    int32_t labelIndex(const std::string& name) const;
    int32_t requireLabel(const std::string& name) const;
    int32_t labelCount() const;
};

} // namespace com::gEngine::helper
