#pragma once

#include "assets/art/Art.h"

#include "authoring/Canvas.h"
#include "authoring/Font.h"
#include "authoring/Movie.h"
#include "authoring/Synth.h"

#include <string>

// Every asset the game loads, each made by one function from the readable sources in this folder.
namespace assets
{

authoring::Movie cangreMovie();
authoring::Movie deathMovie();
authoring::Movie oilMovie();
authoring::Movie caracolMovie();
authoring::Movie flashMovie();
// Obstacle pattern 1 to 5.
authoring::Movie patternMovie(int number);
authoring::Movie testObstacleMovie();
authoring::Movie garbageMovie(bool variant);
authoring::Movie gameOverMovie(const authoring::Font& font);
authoring::Movie winMovie(const authoring::Font& font);

authoring::Canvas backgroundPicture();
authoring::Canvas titlePicture(const authoring::Font& font);
authoring::Canvas tutorialPicture(const authoring::Font& font);
authoring::Canvas colorWheelPicture();
authoring::Canvas kodePicture(const authoring::Font& font);

// The sound of that asset name.
authoring::StereoSound sound(const std::string& name);

// The whole crab at rest in one skin, centred on the origin (for the pictures).
Art crabArt(int skin);
Art snailArt();
Art garbageArt(bool variant);

} // namespace assets
