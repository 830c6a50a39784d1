#pragma once

#include "com/gEngine/Label.h"
#include "extraSwf/swfDecoder/Frame.h"
#include "extraSwf/swfDecoder/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace extraSwf::display
{

// One playable symbol timeline (id -1: the main timeline). The frames are the decoded timeline's own
// frames, read-only; labels hold one entry per frame label, in frame order. The movie's registry holds
// each symbol const, so nothing a clip matches its children by can change once the import is done.
class SpriteDrawInfo
{
public:
    // Takes the timeline's frames over, leaving it none: a frame that something else also holds is copied, so that
    // no code keeps a writable frame of a registered movie.
    explicit SpriteDrawInfo(swfDecoder::Sprite&& sprite);

    std::vector<std::shared_ptr<const swfDecoder::Frame>> frames;
    int32_t id;
    std::string name;
    std::shared_ptr<const com::gEngine::LabelList> labels;
};

} // namespace extraSwf::display
