#pragma once

#include "com/gEngine/AnimationData.h"
#include "com/loading/ResourceHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace com::basicDisplay
{

// Registry of animation data by name. It registers itself with the simulation when first used, and the
// simulation empties it at every state change; animations still held by sprites are not touched.
class SpriteSheetDB : public loading::ResourceHandler
{
public:
    // In the order they were added; the image loaders append here directly.
    std::vector<std::shared_ptr<gEngine::AnimationData>> animations;

    // The one registry, created and added to the simulation's resource handlers on first use. Throws when
    // no simulation exists yet.
    static std::shared_ptr<SpriteSheetDB> get_i();
    // Forgets the registry, so that the next get_i creates a new one (for tests).
    static void resetInstance();

    // Appends without looking for an equal name.
    void add(std::shared_ptr<gEngine::AnimationData> data);
    // The first animation of that name (exact comparison); throws when none is registered.
    std::shared_ptr<gEngine::AnimationData> getData(const std::string& name) const;
    void clear() override;

private:
    static std::shared_ptr<SpriteSheetDB> i;
};

} // namespace com::basicDisplay
