#pragma once

#include "authoring/Movie.h"

#include <string>

namespace generator
{

// Checks a movie before it is written: the rules every movie of the game must keep (placements with
// matrices, no removal of an empty depth, clips kept at their depth, scale parts with rotations, frame
// rate) and what the game's code needs inside the named movie (labels, clip names, markers, frames).
// Raises a lang::Error "<file>: <rule>" on the first broken rule.
void checkMovie(const std::string& file, const authoring::Movie& movie);

} // namespace generator
