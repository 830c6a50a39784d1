#pragma once

#include "com/loading/Resource.h"

#include <functional>
#include <memory>
#include <string>

namespace kha
{
class Sound;
}

namespace com::loading::basicResources
{

// Loads a sound asset and registers it with the sound manager under its asset name, decoded before the
// completion runs (inside load).
class SoundLoader : public Resource
{
public:
    std::string name;
    // The completion received by load, held until the sound is ready.
    std::function<void()> onLoad;

    explicit SoundLoader(std::string name_);

    void load(std::function<void()> onDone) override;
    // Registers the sound the platform stored in the catalogue slot, decodes it, then reports.
    void onSoundLoad(const std::shared_ptr<kha::Sound>& sound);
    void unload() override {}
};

} // namespace com::loading::basicResources
