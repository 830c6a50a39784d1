#pragma once

#include <cstdint>

namespace com::gEngine::display
{

class ClickTargets;

// What a mouse release can click: a drawable that records its hit areas as it draws (ClickTargets::add).
class ClickTarget
{
public:
    virtual ~ClickTarget() = default;

    // Runs the target's response to a release inside one of the areas it recorded in the frame on the screen. The
    // record holds the target for the call.
    virtual void click() = 0;

private:
    friend class ClickTargets;
    // The release that clicked the target last, 0 before any: each release clicks a target once, however many of its
    // areas the frame holds.
    uint64_t clickedByRelease = 0;
};

} // namespace com::gEngine::display
