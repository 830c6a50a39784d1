#include "extraSwf/display/SpriteDrawInfo.h"

namespace extraSwf::display
{

SpriteDrawInfo::SpriteDrawInfo(const swfDecoder::Sprite& sprite)
    : frames(sprite.frames.begin(), sprite.frames.end()), id(sprite.id), name(sprite.name.value_or("")),
      labels(std::make_shared<com::gEngine::LabelList>())
{
    for (size_t k = 0; k < frames.size(); ++k)
    {
        if (!frames[k]->labels)
        {
            continue;
        }
        for (const auto& text : *frames[k]->labels)
        {
            labels->push_back(std::make_shared<com::gEngine::Label>(std::string(text), static_cast<int32_t>(k)));
        }
    }
}

} // namespace extraSwf::display
