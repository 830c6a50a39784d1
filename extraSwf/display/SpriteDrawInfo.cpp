/*
 * Builds a SpriteDrawInfo from a decoded timeline: takeOver moves the frames out as read-only
 * pointers, then labelsOf gives each frame label the index of its frame. Members initialise in
 * declaration order with frames first, so labelsOf reads the frames already taken.
 */
#include "extraSwf/display/SpriteDrawInfo.h"

#include "lang/ReadOnly.h"

#include <utility>

namespace extraSwf::display
{

namespace
{

std::shared_ptr<const com::gEngine::LabelList>
labelsOf(const std::vector<std::shared_ptr<const swfDecoder::Frame>>& frames)
{
    auto labels = std::make_shared<com::gEngine::LabelList>();
    for (size_t k = 0; k < frames.size(); ++k)
    {
        if (!frames[k]->labels)
        {
            continue;
        }
        for (const auto& text : *frames[k]->labels)
        {
            // A frame at index 2 with labels "a" and "b" adds two labels, both at frame 2.
            labels->push_back(std::make_shared<com::gEngine::Label>(std::string(text), static_cast<int32_t>(k)));
        }
    }
    return labels;
}

std::vector<std::shared_ptr<const swfDecoder::Frame>> takeOver(swfDecoder::Sprite& sprite)
{
    std::vector<std::shared_ptr<const swfDecoder::Frame>> frames;
    frames.reserve(sprite.frames.size());
    // std::exchange empties sprite.frames before the loop, so the sprite holds no frame
    // afterwards.
    for (auto& frame : std::exchange(sprite.frames, {}))
    {
        frames.push_back(lang::readOnly(std::move(frame)));
    }
    return frames;
}

} // namespace

SpriteDrawInfo::SpriteDrawInfo(swfDecoder::Sprite&& sprite)
    : frames(takeOver(sprite)), id(sprite.id), name(sprite.name.value_or("")), labels(labelsOf(frames))
{
}

} // namespace extraSwf::display
