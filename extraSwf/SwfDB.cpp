/*
 * Keeps one process-wide registry of imported movies, made on the first get_i call and added as a
 * resource handler to the simulation of that moment. add appends a movie, getData scans the list
 * for a name, and clear unloads and drops every movie.
 */
#include "extraSwf/SwfDB.h"

#include "com/framework/Simulation.h"
#include "lang/Error.h"

namespace extraSwf
{

std::shared_ptr<SwfDB> SwfDB::i;

const std::shared_ptr<SwfDB>& SwfDB::get_i()
{
    if (!i)
    {
        i = std::make_shared<SwfDB>();
    }
    // Registered with the simulation that exists at first use, or with the first one made after it.
    const auto& simulation = com::framework::Simulation::i;
    // Only the pointer of the last simulation is kept, so a simulation made after an earlier
    // registration gets the registry added again at the next call.
    if (simulation && i->registeredWith != simulation.get())
    {
        simulation->addResourceHandler(i);
        i->registeredWith = simulation.get();
    }
    return i;
}

void SwfDB::reset()
{
    i.reset();
}

void SwfDB::add(std::shared_ptr<SwfData> data)
{
    animations.push_back(std::move(data));
}

std::shared_ptr<SwfData> SwfDB::getData(const std::string& name) const
{
    for (const auto& data : animations)
    {
        if (data->name == name)
        {
            return data;
        }
    }
    throw lang::Error("swf with name " + name + " not found. Make sure it's loaded");
}

void SwfDB::clear()
{
    // Each movie is popped before its unload runs, so a throw from unload leaves the older movies
    // still listed.
    while (!animations.empty())
    {
        const std::shared_ptr<SwfData> last = animations.back();
        animations.pop_back();
        last->unload();
    }
}

} // namespace extraSwf
