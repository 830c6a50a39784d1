#pragma once

namespace gameObjects
{

// Where the crab body's turn animation stands: starting, looping or ending a turn to the left (L) or the
// right (R), or not turning.
enum class RotationState
{
    StartL = 0,
    LoopL = 1,
    EndL = 2,
    StartR = 3,
    LoopR = 4,
    EndR = 5,
    None = 6,
};

} // namespace gameObjects
