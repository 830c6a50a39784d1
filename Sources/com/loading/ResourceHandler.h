#pragma once

namespace com::loading
{

// A registry that is emptied at every state change (the simulation calls clear on each registered one).
class ResourceHandler
{
public:
    virtual ~ResourceHandler() = default;

    // Forgets everything registered so far.
    virtual void clear() = 0;
};

} // namespace com::loading
