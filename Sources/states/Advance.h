#pragma once

namespace states
{

// The advance test of the title, tutorial and game-over screens: Space (key code 32) went down since the
// last input update, or else button 0 (A) of the first gamepad did. Holding either does not repeat.
bool advancePressed();

} // namespace states
