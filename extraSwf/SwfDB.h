#pragma once

#include "com/loading/ResourceHandler.h"
#include "extraSwf/SwfData.h"

#include <memory>
#include <string>
#include <vector>

namespace extraSwf
{

// The registry of imported movies, by asset name. Made on first use; it registers itself once with the
// simulation (the one existing at first use, or the first made later), which clears it at every state
// change, releasing every movie's meshes.
class SwfDB : public com::loading::ResourceHandler
{
public:
    static std::shared_ptr<SwfDB> i;

    // The registry, made (and registered with Simulation::i) on first use.
    static const std::shared_ptr<SwfDB>& get_i();
    // Forgets the registry without releasing anything (tests start fresh).
    static void reset();

    // Every movie imported since the last clear, in the order the imports finished.
    std::vector<std::shared_ptr<SwfData>> animations;

    void add(std::shared_ptr<SwfData> data);
    // The first movie registered under name (exact match); raises "swf with name <name> not found. Make
    // sure it's loaded" when there is none.
    std::shared_ptr<SwfData> getData(const std::string& name) const;
    // Unloads every movie, newest first, and empties the list.
    void clear() override;

private:
    // Not owning: only compared, to register once per simulation.
    const void* registeredWith = nullptr;
};

} // namespace extraSwf
