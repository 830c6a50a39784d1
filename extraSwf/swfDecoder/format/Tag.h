#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/format/ButtonRecord.h"
#include "extraSwf/swfDecoder/format/Geometry.h"
#include "extraSwf/swfDecoder/format/PlaceObject.h"
#include "extraSwf/swfDecoder/format/ShapeRecords.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace extraSwf::swfDecoder::format
{

struct Tag;

struct ShowFrameTag
{
};

// DefineShape, DefineShape2, DefineShape3 and DefineShape4; version is 1 to 4.
struct DefineShapeTag
{
    int32_t version = 1;
    int32_t shapeId = 0;
    Rect shapeBounds;
    Rect edgeBounds;
    bool usesFillWindingRule = false;
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
    ShapeWithStyle shapes;
};

// DefineButton2; its condition actions are checked for their bounds and skipped.
struct DefineButton2Tag
{
    int32_t buttonId = 0;
    bool trackAsMenu = false;
    ImportVector<ButtonRecord> characters;
};

// DefineSprite with its control tags, the End tag excluded.
struct DefineSpriteTag
{
    int32_t spriteId = 0;
    int32_t frameCount = 0;
    ImportVector<Tag> controlTags;
};

// PlaceObject2 (version 2) or PlaceObject3 (version 3).
struct PlaceObjectTag
{
    int32_t version = 2;
    PlaceObject record;
};

struct RemoveObject2Tag
{
    int32_t depth = 0;
};

struct FrameLabelTag
{
    ImportString name;
    bool namedAnchor = false;
};

// Any tag outside the subset: read past by its length.
struct SkippedTag
{
};

using TagBody = std::variant<SkippedTag, ShowFrameTag, DefineShapeTag, DefineButton2Tag, DefineSpriteTag,
                             PlaceObjectTag, RemoveObject2Tag, FrameLabelTag>;

struct Tag
{
    int32_t code = 0;
    uint32_t length = 0;
    TagBody body;
};

// Tag codes of the published format that the reader names in its messages.
namespace TagCode
{
constexpr int32_t End = 0;
constexpr int32_t ShowFrame = 1;
constexpr int32_t DefineShape = 2;
constexpr int32_t PlaceObject = 4;
constexpr int32_t RemoveObject = 5;
constexpr int32_t DefineButton = 7;
constexpr int32_t DefineShape2 = 22;
constexpr int32_t PlaceObject2 = 26;
constexpr int32_t RemoveObject2 = 28;
constexpr int32_t DefineShape3 = 32;
constexpr int32_t DefineButton2 = 34;
constexpr int32_t DefineSprite = 39;
constexpr int32_t FrameLabel = 43;
constexpr int32_t DefineMorphShape = 46;
constexpr int32_t PlaceObject3 = 70;
constexpr int32_t DefineShape4 = 83;
constexpr int32_t DefineMorphShape2 = 84;
} // namespace TagCode

// "DefineShape3 (32)", or "tag 99" for codes without a name here.
std::string tagName(int32_t code);

} // namespace extraSwf::swfDecoder::format
