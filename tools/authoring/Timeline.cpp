/*
 * Records the control tags of one timeline in order and serialises them as tag records. place,
 * modify, remove, label and showFrame each append one Tag; placements go through add, which checks
 * the depth and the character id range. write encodes each Tag through writeTag, picking the
 * placement format by whether a blend mode is set, and closes with the End tag.
 */
#include "authoring/Timeline.h"

#include "authoring/BitWriter.h"

#include "lang/Error.h"

namespace authoring
{

void writeTag(BitWriter& out, int32_t code, const std::vector<uint8_t>& body)
{
    // The header keeps the code in the upper 10 bits of a 16-bit word, so codes above 0x3FF do not
    // fit.
    if (code < 0 || code > 0x3FF)
    {
        throw lang::Error("swf: tag code out of range");
    }
    auto header = static_cast<uint32_t>(code) << 6;
    // Bodies of up to 62 bytes store their length in the low 6 bits. The value 0x3F marks the long
    // form, where a 32-bit length follows. Code 26 with a 20-byte body gives the header 0x0694.
    if (body.size() < 0x3F)
    {
        out.u16(header | static_cast<uint32_t>(body.size()));
    }
    else
    {
        out.u16(header | 0x3F);
        out.u32(body.size());
    }
    out.bytes(body);
}

Timeline& Timeline::place(int32_t depth, int32_t id, const Matrix& matrix, const std::string& name,
                          std::optional<ColorTransform> colorTransform, std::optional<BlendMode> blend)
{
    Place p{depth, id, matrix, std::move(colorTransform), std::nullopt, blend};
    // An empty name means the placement carries no name field.
    if (!name.empty())
    {
        p.name = name;
    }
    return add(p);
}

Timeline& Timeline::modify(int32_t depth, std::optional<Matrix> matrix, std::optional<ColorTransform> colorTransform,
                           std::optional<BlendMode> blend)
{
    return add(Place{depth, std::nullopt, std::move(matrix), std::move(colorTransform), std::nullopt, blend});
}

Timeline& Timeline::add(const Place& place)
{
    if (place.depth < 1 || place.depth > 0xFFFF || (place.id && (*place.id < 1 || *place.id > 0xFFFF)))
    {
        throw lang::Error("timeline: depth or character id out of range");
    }
    mTags.push_back({Tag::Kind::Place, place, {}});
    return *this;
}

Timeline& Timeline::remove(int32_t depth)
{
    if (depth < 1 || depth > 0xFFFF)
    {
        throw lang::Error("timeline: depth out of range");
    }
    Tag t{Tag::Kind::Remove, {}, {}};
    t.place.depth = depth;
    mTags.push_back(t);
    return *this;
}

Timeline& Timeline::label(const std::string& name)
{
    mTags.push_back({Tag::Kind::Label, {}, name});
    return *this;
}

Timeline& Timeline::showFrame()
{
    mTags.push_back({Tag::Kind::ShowFrame, {}, {}});
    return *this;
}

int32_t Timeline::showFrames() const
{
    int32_t n = 0;
    for (const Tag& t : mTags)
    {
        // Counts every ShowFrame tag, including those before the first placement or label, which
        // TimelineFrames does not turn into frames.
        n += t.kind == Tag::Kind::ShowFrame ? 1 : 0;
    }
    return n;
}

const std::vector<Timeline::Tag>& Timeline::tags() const
{
    return mTags;
}

namespace
{

std::vector<uint8_t> placeBody(const Timeline::Place& p)
{
    BitWriter out;
    // The flag bits tell which optional fields follow, and the fields are written below in the
    // same fixed order after the depth. A record without a character id sets the move bit.
    uint32_t flags = 0;
    flags |= p.name ? 0x20u : 0u;
    flags |= p.colorTransform ? 0x08u : 0u;
    flags |= p.matrix ? 0x04u : 0u;
    flags |= p.id ? 0x02u : 0u;
    flags |= p.id ? 0u : 0x01u; // move: modifies the instance at the depth
    out.u8(flags);
    if (p.blend)
    {
        out.u8(0x02); // PlaceFlagHasBlendMode only
    }
    out.u16(static_cast<uint32_t>(p.depth));
    if (p.id)
    {
        out.u16(static_cast<uint32_t>(*p.id));
    }
    if (p.matrix)
    {
        p.matrix->write(out);
    }
    if (p.colorTransform)
    {
        p.colorTransform->write(out);
    }
    if (p.name)
    {
        out.string(*p.name);
    }
    if (p.blend)
    {
        out.u8(static_cast<uint32_t>(*p.blend));
    }
    return out.take();
}

} // namespace

void Timeline::write(BitWriter& out) const
{
    for (const Tag& t : mTags)
    {
        BitWriter body;
        switch (t.kind)
        {
        case Tag::Kind::Place:
            // Code 70 is used only for placements with a blend mode, matching the second flags
            // byte that placeBody writes.
            writeTag(out, t.place.blend ? 70 : 26, placeBody(t.place));
            break;
        case Tag::Kind::Remove:
            body.u16(static_cast<uint32_t>(t.place.depth));
            writeTag(out, 28, body.take());
            break;
        case Tag::Kind::Label:
            body.string(t.label);
            writeTag(out, 43, body.take());
            break;
        case Tag::Kind::ShowFrame:
            writeTag(out, 1, {});
            break;
        }
    }
    writeTag(out, 0, {});
}

} // namespace authoring
