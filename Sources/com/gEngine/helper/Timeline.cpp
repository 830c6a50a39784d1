/*
 * Advances a frame index from accumulated seconds, wraps or stops at the end, and keeps playback
 * inside a label's range. update clears the per-update flags on every call, while the goto and
 * play methods set the frame directly and mark a jump. Label lookups scan the shared list in
 * order, and currentLabel and labelFrameAt stop at the first label past the frame, so they rely on
 * labels ordered by frame.
 */
#include "com/gEngine/helper/Timeline.h"

#include "lang/Error.h"

#include <algorithm>
#include <limits>

namespace com::gEngine::helper
{

namespace
{

// Frames one update may advance; the frame index saturates there too, so it never overflows.
constexpr int32_t kMaxAdvance = std::numeric_limits<int32_t>::max();

} // namespace

Timeline::Timeline(double frameRate_, int32_t totalFrames_, std::shared_ptr<const LabelList> labels_)
    : frameRate(frameRate_), totalFrames(totalFrames_), labels(std::move(labels_))
{
}

void Timeline::update(double dt)
{
    // The flags describe only this update, so they are cleared even when paused or when no frame
    // is reached.
    frameChange = false;
    frameSkiped = 0;
    frameJump = false;
    if (!playing)
    {
        return;
    }
    currentTime += dt;
    if (currentTime < frameRate)
    {
        return;
    }
    frameChange = true;
    // Example: frameRate 0.1 and currentTime 0.32 give 3.2 frames, so 3 frames advance, 0.02 s
    // carries over and frameSkiped becomes 2.
    const double frames = currentTime / frameRate;
    int32_t advanced = kMaxAdvance;
    if (frames < kMaxAdvance)
    {
        advanced = static_cast<int32_t>(frames);
        // Keeping the remainder stops the playback rate drifting from the frame rate.
        currentTime -= advanced * frameRate;
    }
    else
    {
        // A huge step or a tiny frame time: a remainder of that size carries no meaning.
        currentTime = 0.0;
    }
    // The sum is taken in 64 bits and capped, so a frame near the limit cannot overflow.
    currentFrame = static_cast<int32_t>(std::min<int64_t>(int64_t{currentFrame} + advanced, kMaxAdvance));
    frameSkiped = advanced - 1;

    if (currentFrame >= totalFrames)
    {
        if (loop)
        {
            // The overshoot is dropped: the frame returns to the start however far past the end it went.
            if (currentFrame != firstFrame)
            {
                frameJump = true;
            }
            currentFrame = firstFrame;
        }
        else
        {
            // An empty timeline stays on frame 0 instead of stepping to -1.
            currentFrame = std::max(totalFrames - 1, 0);
            playing = false;
        }
    }
    // A frame outside the playing label's range, after a goto for example, is brought back. When
    // looping it returns to the range's start; otherwise it goes to the range's end and stops.
    if (currentAnimation && (currentFrame < firstFrame || currentFrame > lastFrame))
    {
        currentTime = 0.0;
        frameJump = true;
        if (loop)
        {
            currentFrame = firstFrame;
            playing = true;
        }
        else
        {
            currentFrame = lastFrame;
            playing = false;
        }
    }
}

void Timeline::gotoAndPlay(int32_t frame)
{
    currentFrame = frame;
    currentTime = 0.0;
    playing = true;
    frameJump = true;
}

void Timeline::gotoAndStop(int32_t frame)
{
    currentFrame = frame;
    currentTime = 0.0;
    playing = false;
    frameJump = true;
}

void Timeline::playAnimation(const std::string& name, bool loop_, bool force)
{
    // The lookup comes first, so an unknown name throws even when that animation is already
    // running.
    const auto label = labelFrame(name);
    if (currentAnimation == name && !force && playing)
    {
        return;
    }
    if (label->frame == -1)
    {
        return;
    }
    loop = loop_;
    currentAnimation = name;
    firstFrame = label->frame;
    lastFrame = labelEnd(name);
    currentFrame = firstFrame;
    currentTime = 0.0;
    playing = true;
    frameJump = true;
}

void Timeline::interchange(const std::string& name)
{
    if (currentAnimation == name)
    {
        return;
    }
    // Example: on frame 12 of a range starting at 10 the offset is 2, and switching to a label at
    // 30 lands on frame 32. An unknown name throws before any field changes.
    const int32_t offset = currentFrame - firstFrame;
    const int32_t start = labelFrame(name)->frame;
    currentAnimation = name;
    firstFrame = start;
    lastFrame = labelEnd(name);
    currentFrame = firstFrame + offset;
    currentTime = 0.0;
    playing = true;
    frameJump = true;
}

std::shared_ptr<const Label> Timeline::labelFrame(const std::string& name) const
{
    // The index first: with no labels it throws before the list is touched.
    const int32_t index = requireLabel(name);
    return (*labels)[static_cast<size_t>(index)];
}

int32_t Timeline::labelEnd(const std::string& name) const
{
    const int32_t index = requireLabel(name);
    // Each range ends just before the next label: labels at 0 and 10 with 20 frames give the
    // ranges 0 to 9 and 10 to 19.
    if (index == labelCount() - 1)
    {
        return totalFrames - 1;
    }
    return (*labels)[static_cast<size_t>(index) + 1]->frame - 1;
}

bool Timeline::hasLabel(const std::string& name) const
{
    return labelIndex(name) >= 0;
}

std::optional<std::string> Timeline::currentLabel() const
{
    for (int32_t index = 0; index < labelCount(); ++index)
    {
        const auto& label = (*labels)[static_cast<size_t>(index)];
        if (label->frame > currentFrame)
        {
            break;
        }
        // Labels passed over by this update count: on frame 10 with 2 frames skipped, a label on
        // frame 8, 9 or 10 matches.
        if (label->frame >= currentFrame - frameSkiped)
        {
            return label->text;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Timeline::labelFrameAt(int32_t frame) const
{
    for (int32_t index = 0; index < labelCount(); ++index)
    {
        const auto& label = (*labels)[static_cast<size_t>(index)];
        if (label->frame > frame)
        {
            break;
        }
        if (label->frame == frame)
        {
            return label->text;
        }
    }
    return std::nullopt;
}

int32_t Timeline::labelIndex(const std::string& name) const
{
    for (int32_t index = 0; index < labelCount(); ++index)
    {
        if ((*labels)[static_cast<size_t>(index)]->text == name)
        {
            return index;
        }
    }
    return -1;
}

int32_t Timeline::requireLabel(const std::string& name) const
{
    const int32_t index = labelIndex(name);
    if (index < 0)
    {
        throw lang::Error("label " + name + "not found");
    }
    return index;
}

int32_t Timeline::labelCount() const
{
    return labels ? static_cast<int32_t>(labels->size()) : 0;
}

} // namespace com::gEngine::helper
