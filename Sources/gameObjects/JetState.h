#pragma once

namespace gameObjects
{

// Where a jet's animation stands: the flame starting, looping, dying down, or idle.
enum class JetState
{
    Idle = 0,
    Start = 1,
    Loop = 2,
    End = 3,
};

} // namespace gameObjects
