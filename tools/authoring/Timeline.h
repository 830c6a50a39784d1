#pragma once

#include "authoring/SwfTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace authoring
{

// The control tags of one timeline (the main timeline or a DefineSprite), in file order.
class Timeline
{
public:
    struct Place
    {
        int32_t depth = 1;
        std::optional<int32_t> id; // absent: the record modifies the instance at depth
        std::optional<Matrix> matrix;
        std::optional<ColorTransform> colorTransform;
        std::optional<std::string> name;
        std::optional<BlendMode> blend; // written as PlaceObject3
    };
    struct Tag
    {
        enum class Kind
        {
            Place,
            Remove,
            Label,
            ShowFrame
        } kind;
        Place place;
        std::string label;
    };

    // A new character at a depth, always with a matrix. PlaceObject3 is used only when a blend mode is given.
    Timeline& place(int32_t depth, int32_t id, const Matrix& matrix, const std::string& name = {},
                    std::optional<ColorTransform> colorTransform = {}, std::optional<BlendMode> blend = {});
    // Changes the instance at a depth; the parts left empty stay as they are.
    Timeline& modify(int32_t depth, std::optional<Matrix> matrix, std::optional<ColorTransform> colorTransform = {},
                     std::optional<BlendMode> blend = {});
    Timeline& add(const Place& place);
    Timeline& remove(int32_t depth);
    Timeline& label(const std::string& name);
    Timeline& showFrame();

    int32_t showFrames() const;
    const std::vector<Tag>& tags() const;

    // Control tags followed by End.
    void write(class BitWriter& out) const;

private:
    std::vector<Tag> mTags;
};

// Writes one tag record with its short or long header.
void writeTag(BitWriter& out, int32_t code, const std::vector<uint8_t>& body);

} // namespace authoring
