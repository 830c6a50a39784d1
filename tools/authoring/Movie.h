#pragma once

#include "authoring/Shape.h"
#include "authoring/Timeline.h"

#include <cstdint>
#include <map>
#include <variant>
#include <vector>

namespace authoring
{

// One BUTTONRECORD of a DefineButton2.
struct ButtonRecord
{
    bool up = false;
    bool over = false;
    bool down = false;
    bool hit = false;
    int32_t id = 0;
    int32_t depth = 1;
    Matrix matrix;
    ColorTransform colorTransform;
    std::optional<BlendMode> blend;
};

// An SWF movie in memory: definitions in file order, then the main timeline. Serialises to FWS, or to CWS
// (zlib of everything after the 8-byte header) when compressed.
class Movie
{
public:
    struct Definition
    {
        int32_t id = 0;
        std::variant<Shape, Timeline, std::vector<ButtonRecord>> body;
    };

    Movie();

    Movie& defineShape(int32_t id, const Shape& shape);
    Movie& defineSprite(int32_t id, const Timeline& timeline);
    Movie& defineButton(int32_t id, const std::vector<ButtonRecord>& records);

    Timeline& main();
    const Timeline& main() const;
    const std::vector<Definition>& definitions() const;
    const Shape* shape(int32_t id) const;
    const Timeline* sprite(int32_t id) const;

    void setCompressed(bool compressed);
    // Frames per second; stored as 8.8 fixed point.
    void setFrameRate(double fps);
    uint16_t frameRate() const;

    std::vector<uint8_t> bytes() const;

private:
    Movie& define(int32_t id, Definition definition);

    std::vector<Definition> mDefinitions;
    std::map<int32_t, size_t> mIndex;
    Timeline mMain;
    bool mCompressed = false;
    uint16_t mFrameRate = 30 * 256;
};

} // namespace authoring
