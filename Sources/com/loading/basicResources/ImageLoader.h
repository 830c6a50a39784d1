#pragma once

#include "com/loading/basicResources/TilesheetLoader.h"

#include <string>

namespace com::loading::basicResources
{

// A tile sheet of one tile, the whole picture: its size comes from the image's catalogue description,
// read when the loader is constructed (0 by 0 for a name the catalogue does not list, which load refuses).
class ImageLoader : public TilesheetLoader
{
public:
    explicit ImageLoader(std::string name);
};

} // namespace com::loading::basicResources
