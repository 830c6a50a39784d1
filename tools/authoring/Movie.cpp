/*
 * Collects character definitions (shapes, sprites and buttons) in insertion order, with mIndex
 * mapping each id to its position, plus a main timeline. bytes() serialises everything in a fixed
 * order: stage rect, 8.8 frame rate, frame count of the main timeline, one tag per definition in
 * insertion order, then the main timeline's tags. The 8-byte header is written last, once the
 * payload length is known. If compression is set, only the payload is zlib-compressed, while the
 * header keeps the uncompressed length.
 */
#include "authoring/Movie.h"

#include "authoring/BitWriter.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <zlib.h>

#include <cmath>

namespace authoring
{

Movie::Movie() = default;

// Ids must fit the u16 written in tags, and 0 is refused. Storing the size before push_back
// records the index the new entry will take.
Movie& Movie::define(int32_t id, Definition definition)
{
    if (id < 1 || id > 0xFFFF)
    {
        throw lang::Error(lang::cat("movie: character id ", id, " out of range"));
    }
    if (mIndex.contains(id))
    {
        throw lang::Error(lang::cat("movie: character id ", id, " defined twice"));
    }
    mIndex[id] = mDefinitions.size();
    mDefinitions.push_back(std::move(definition));
    return *this;
}

Movie& Movie::defineShape(int32_t id, const Shape& shape)
{
    return define(id, {id, shape});
}

Movie& Movie::defineSprite(int32_t id, const Timeline& timeline)
{
    return define(id, {id, timeline});
}

Movie& Movie::defineButton(int32_t id, const std::vector<ButtonRecord>& records)
{
    return define(id, {id, records});
}

Timeline& Movie::main()
{
    return mMain;
}

const Timeline& Movie::main() const
{
    return mMain;
}

const std::vector<Movie::Definition>& Movie::definitions() const
{
    return mDefinitions;
}

const Shape* Movie::shape(int32_t id) const
{
    auto it = mIndex.find(id);
    // Returns null both for an unknown id and for an id defined as something other than a Shape.
    return it == mIndex.end() ? nullptr : std::get_if<Shape>(&mDefinitions[it->second].body);
}

const Timeline* Movie::sprite(int32_t id) const
{
    auto it = mIndex.find(id);
    return it == mIndex.end() ? nullptr : std::get_if<Timeline>(&mDefinitions[it->second].body);
}

void Movie::setCompressed(bool compressed)
{
    mCompressed = compressed;
}

void Movie::setFrameRate(double fps)
{
    // 8.8 fixed point: 30 fps becomes 7680. The range 1 to 65535 refuses 0 fps and rates of 256 or
    // more, and a NaN fails the comparison.
    double v = std::round(fps * 256.0);
    if (!(v >= 1.0 && v <= 65535.0))
    {
        throw lang::Error("movie: frame rate out of range");
    }
    mFrameRate = static_cast<uint16_t>(v);
}

uint16_t Movie::frameRate() const
{
    return mFrameRate;
}

namespace
{

std::vector<uint8_t> buttonBody(int32_t id, const std::vector<ButtonRecord>& records)
{
    BitWriter out;
    out.u16(static_cast<uint32_t>(id));
    out.u8(0);  // not a menu
    out.u16(0); // no actions
    for (const ButtonRecord& r : records)
    {
        // The bits are blend 0x20, hit 0x08, down 0x04, over 0x02 and up 0x01. The blend bit also
        // decides whether a blend byte follows the colour transform.
        uint32_t flags = (r.blend ? 0x20u : 0u) | (r.hit ? 0x08u : 0u) | (r.down ? 0x04u : 0u) | (r.over ? 0x02u : 0u) |
                         (r.up ? 0x01u : 0u);
        // Only the four state bits count, so a record with just a blend mode is still refused.
        if ((flags & 0x0F) == 0)
        {
            throw lang::Error("button: a record must be in at least one state");
        }
        out.u8(flags);
        out.u16(static_cast<uint32_t>(r.id));
        out.u16(static_cast<uint32_t>(r.depth));
        r.matrix.write(out);
        r.colorTransform.write(out);
        if (r.blend)
        {
            out.u8(static_cast<uint32_t>(*r.blend));
        }
    }
    // A zero flag byte ends the record list.
    out.u8(0);
    return out.take();
}

} // namespace

std::vector<uint8_t> Movie::bytes() const
{
    BitWriter body;
    // A 1280x720 pixel stage in twips, at 20 per pixel.
    Rect{0, 1280 * 20, 0, 720 * 20}.write(body);
    body.u16(mFrameRate);
    // The frame count is the number of frames shown on the main timeline.
    body.u16(static_cast<uint32_t>(mMain.showFrames()));
    for (const Definition& d : mDefinitions)
    {
        if (const auto* shape = std::get_if<Shape>(&d.body))
        {
            // A shape chooses its own tag code, so its serialisation decides which define tag it
            // uses.
            writeTag(body, shape->tagCode(), shape->tagBody(static_cast<uint16_t>(d.id)));
        }
        else if (const auto* sprite = std::get_if<Timeline>(&d.body))
        {
            BitWriter inner;
            inner.u16(static_cast<uint32_t>(d.id));
            inner.u16(static_cast<uint32_t>(sprite->showFrames()));
            sprite->write(inner);
            writeTag(body, 39, inner.take());
        }
        else
        {
            // The remaining variant alternative is a button record list.
            writeTag(body, 34, buttonBody(d.id, std::get<std::vector<ButtonRecord>>(d.body)));
        }
    }
    mMain.write(body);
    std::vector<uint8_t> payload = body.take();

    BitWriter out;
    out.u8(mCompressed ? 'C' : 'F');
    out.u8('W');
    out.u8('S');
    out.u8(10);
    // The 8 added bytes are this header, so the value is the whole uncompressed file length,
    // written the same way when compressed.
    out.u32(payload.size() + 8);
    if (!mCompressed)
    {
        out.bytes(payload);
        return out.take();
    }
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    std::vector<uint8_t> packed(size);
    // Level 9 gives maximum compression. compress2 lowers 'size' to the real length before the
    // resize.
    if (compress2(packed.data(), &size, payload.data(), static_cast<uLong>(payload.size()), 9) != Z_OK)
    {
        throw lang::Error("movie: zlib compression failed");
    }
    packed.resize(size);
    out.bytes(packed);
    return out.take();
}

} // namespace authoring
