#pragma once

#include <cstdint>
#include <vector>

namespace bench
{

// A compressed movie of hand-drawn art, made from a seed alone, as an authoring tool saves a drawing: each shape a
// figure of nested wavy bands of quadratic curves, each band edge stored once with the fills of both its sides (fill
// style 0 inside, 1 outside), cut into runs wherever its outline stroke starts or stops and the runs stored in no
// order of their own; spots that cut holes in the band around them; a few open strokes; solid and linear gradient
// fills. One clip places the shapes over 20 frames. The same seed gives the same bytes.
class HandDrawnMovie
{
public:
    static std::vector<uint8_t> bytes(int32_t shapes, uint64_t seed);
};

} // namespace bench
