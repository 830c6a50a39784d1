#pragma once

#include "extraSwf/display/ShapeDrawInfo.h"
#include "extraSwf/display/SpriteDrawInfo.h"
#include "extraSwf/swfDecoder/ShapeInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace extraSwf
{

// One imported movie: its timelines, uploaded meshes and button hit shapes by character id. Baked frame
// meshes have negative ids and live in shapes only, so they never meet the -1 of the main timeline.
//
// Read-only once built, at every level: the clips that play it match their children to its frames, which no code can
// then change under them. A test or a tool that wants other frames builds another movie.
class SwfData
{
public:
    // Of two entries with one id the later wins.
    SwfData(std::string name_, int32_t frameRate_,
            const std::vector<std::shared_ptr<const display::SpriteDrawInfo>>& sprites_,
            const std::vector<std::shared_ptr<const display::ShapeDrawInfo>>& shapes_,
            const std::vector<std::shared_ptr<const swfDecoder::ShapeInfo>>& hitShapes_);

    const std::string name;
    const std::map<int32_t, std::shared_ptr<const display::SpriteDrawInfo>> sprites;
    const std::map<int32_t, std::shared_ptr<const display::ShapeDrawInfo>> shapes;
    // After a normal upload only their id, counts and bounds remain.
    const std::map<int32_t, std::shared_ptr<const swfDecoder::ShapeInfo>> hitShapes;
    // The header's 8.8 value: frames per second × 256.
    const int32_t frameRate;

    // Null for an id the movie does not hold.
    std::shared_ptr<const display::ShapeDrawInfo> getShape(int32_t id) const;
    std::shared_ptr<const display::SpriteDrawInfo> getSprite(int32_t id) const;
    std::shared_ptr<const swfDecoder::ShapeInfo> getHitShape(int32_t id) const;
    // Frees the GPU storage of every mesh (index buffer, then vertex buffer); the maps keep their entries.
    void unload();
};

} // namespace extraSwf
