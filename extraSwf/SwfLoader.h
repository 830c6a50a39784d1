#pragma once

#include "com/loading/Resource.h"

#include <functional>
#include <string>

namespace extraSwf
{

// Loads one SWF movie by asset name: reads the blob, imports and uploads it into SwfDB, reports, then
// releases the blob's bytes. optimize is the path simplification tolerance in twips, scale the curve
// subdivision density.
class SwfLoader : public com::loading::Resource
{
public:
    explicit SwfLoader(std::string name_, double optimize_ = 4.0, double scale_ = 0.1, bool bake_ = false);

    std::string name;
    bool bake;
    double optimize;
    double scale;

    // Calls onDone once, before the blob is released and before it returns. A blob the catalogue lacks, or
    // whose file is missing, raises an error naming it; an error of the import names the movie.
    void load(std::function<void()> onDone) override;
    // Nothing: SwfDB::clear releases the movie.
    void unload() override {}
};

} // namespace extraSwf
