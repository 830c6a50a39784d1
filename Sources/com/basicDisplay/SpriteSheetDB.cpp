/*
 * Creates the single animation registry on first use and registers it with the running simulation,
 * which empties it at state changes. Lookups scan the list in insertion order, so of two entries
 * with one name the first wins.
 */
#include "com/basicDisplay/SpriteSheetDB.h"

#include "com/framework/Simulation.h"
#include "lang/Error.h"

namespace com::basicDisplay
{

std::shared_ptr<SpriteSheetDB> SpriteSheetDB::i;

std::shared_ptr<SpriteSheetDB> SpriteSheetDB::get_i()
{
    if (i)
    {
        return i;
    }
    // Checked before anything is created, so a failed call leaves i unset and a later call can try
    // again.
    if (!framework::Simulation::i)
    {
        throw lang::Error("SpriteSheetDB used before the simulation exists");
    }
    auto registry = std::make_shared<SpriteSheetDB>();
    framework::Simulation::i->addResourceHandler(registry);
    i = registry;
    return i;
}

void SpriteSheetDB::resetInstance()
{
    i.reset();
}

void SpriteSheetDB::add(std::shared_ptr<gEngine::AnimationData> data)
{
    animations.push_back(std::move(data));
}

std::shared_ptr<gEngine::AnimationData> SpriteSheetDB::getData(const std::string& name) const
{
    for (const auto& data : animations)
    {
        // Null entries in animations are skipped.
        if (data && data->name == name)
        {
            return data;
        }
    }
    throw lang::Error("spriteSheet with name " + name + " not found. Make sure it's loaded");
}

void SpriteSheetDB::clear()
{
    animations.clear();
}

} // namespace com::basicDisplay
