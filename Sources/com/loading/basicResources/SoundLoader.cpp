#include "com/loading/basicResources/SoundLoader.h"

#include "com/soundLib/SoundManager.h"
#include "kha/Assets.h"
#include "kha/Sound.h"

#include <utility>

namespace com::loading::basicResources
{

SoundLoader::SoundLoader(std::string name_) : name(std::move(name_)) {}

void SoundLoader::load(std::function<void()> onDone)
{
    onLoad = std::move(onDone);
    kha::Assets::loadSound(name, [this](const std::shared_ptr<kha::Sound>& sound) { onSoundLoad(sound); });
}

void SoundLoader::onSoundLoad(const std::shared_ptr<kha::Sound>& sound)
{
    soundLib::SoundManager::addSound(name);
    // Cleared before the report, which may start the next state's init and so outlive this call.
    auto done = std::move(onLoad);
    onLoad = nullptr;
    sound->uncompress(done);
}

} // namespace com::loading::basicResources
