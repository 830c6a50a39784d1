#pragma once

// In-memory builders of SWF bytes for the reader's tests: a bit writer, tag framing and whole movies.

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace swftest
{

using Bytes = std::vector<uint8_t>;

class BitWriter
{
public:
    BitWriter& ub(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i)
        {
            mCurrent = static_cast<uint8_t>(mCurrent | (((value >> i) & 1u) << (7 - mUsed)));
            if (++mUsed == 8)
            {
                flushByte();
            }
        }
        return *this;
    }
    BitWriter& sb(int32_t value, int bits) { return ub(static_cast<uint32_t>(value), bits); }
    BitWriter& align()
    {
        if (mUsed > 0)
        {
            flushByte();
        }
        return *this;
    }
    BitWriter& u8(uint32_t v) { return align().raw({static_cast<uint8_t>(v)}); }
    BitWriter& u16(uint32_t v) { return align().raw({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); }
    BitWriter& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    BitWriter& str(const std::string& s)
    {
        align();
        mBytes.insert(mBytes.end(), s.begin(), s.end());
        return u8(0);
    }
    BitWriter& raw(const Bytes& b)
    {
        align();
        mBytes.insert(mBytes.end(), b.begin(), b.end());
        return *this;
    }
    BitWriter& raw(std::initializer_list<uint8_t> b) { return raw(Bytes(b)); }
    Bytes bytes()
    {
        align();
        return mBytes;
    }

private:
    void flushByte()
    {
        mBytes.push_back(mCurrent);
        mCurrent = 0;
        mUsed = 0;
    }

    Bytes mBytes;
    uint8_t mCurrent = 0;
    int mUsed = 0;
};

// Bits needed for a signed value.
inline int sbits(int64_t v)
{
    int bits = 1;
    while (v < -(int64_t(1) << (bits - 1)) || v >= (int64_t(1) << (bits - 1)))
    {
        ++bits;
    }
    return bits;
}

inline int sbits(std::initializer_list<int64_t> values)
{
    int bits = 1;
    for (int64_t v : values)
    {
        bits = std::max(bits, sbits(v));
    }
    return bits;
}

inline BitWriter& rect(BitWriter& w, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    const int n = sbits({left, right, top, bottom});
    return w.align().ub(static_cast<uint32_t>(n), 5).sb(left, n).sb(right, n).sb(top, n).sb(bottom, n).align();
}

struct Matrix
{
    std::optional<std::pair<int32_t, int32_t>> scale;  // 16.16
    std::optional<std::pair<int32_t, int32_t>> rotate; // rs0, rs1 in 16.16
    int32_t tx = 0;
    int32_t ty = 0;
};

inline BitWriter& matrix(BitWriter& w, const Matrix& m)
{
    w.align();
    w.ub(m.scale ? 1 : 0, 1);
    if (m.scale)
    {
        const int n = sbits({m.scale->first, m.scale->second});
        w.ub(static_cast<uint32_t>(n), 5).sb(m.scale->first, n).sb(m.scale->second, n);
    }
    w.ub(m.rotate ? 1 : 0, 1);
    if (m.rotate)
    {
        const int n = sbits({m.rotate->first, m.rotate->second});
        w.ub(static_cast<uint32_t>(n), 5).sb(m.rotate->first, n).sb(m.rotate->second, n);
    }
    const int n = (m.tx == 0 && m.ty == 0) ? 0 : sbits({m.tx, m.ty});
    w.ub(static_cast<uint32_t>(n), 5);
    if (n > 0)
    {
        w.sb(m.tx, n).sb(m.ty, n);
    }
    return w.align();
}

// Tag framing; long headers when the body needs it or when asked for.
inline Bytes tag(int code, const Bytes& body, bool longHeader = false)
{
    BitWriter w;
    if (body.size() < 63 && !longHeader)
    {
        w.u16(static_cast<uint32_t>(code << 6) | static_cast<uint32_t>(body.size()));
    }
    else
    {
        w.u16(static_cast<uint32_t>(code << 6) | 63u).u32(static_cast<uint32_t>(body.size()));
    }
    return w.raw(body).bytes();
}

inline Bytes concat(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& p : parts)
    {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

inline Bytes showFrame()
{
    return tag(1, {});
}
inline Bytes endTag()
{
    return tag(0, {});
}

inline Bytes frameLabel(const std::string& name)
{
    return tag(43, BitWriter().str(name).bytes());
}

inline Bytes removeObject2(int depth)
{
    return tag(28, BitWriter().u16(static_cast<uint32_t>(depth)).bytes());
}

// PlaceObject2 with a character and/or a matrix and a name.
inline Bytes placeObject2(int depth, std::optional<int> character, std::optional<Matrix> m = Matrix{},
                          std::optional<std::string> name = std::nullopt)
{
    BitWriter w;
    uint32_t flags = 0;
    flags |= character ? 0x02u : 0x01u;
    flags |= m ? 0x04u : 0u;
    flags |= name ? 0x20u : 0u;
    w.u8(flags).u16(static_cast<uint32_t>(depth));
    if (character)
    {
        w.u16(static_cast<uint32_t>(*character));
    }
    if (m)
    {
        matrix(w, *m);
    }
    if (name)
    {
        w.str(*name);
    }
    return tag(26, w.bytes());
}

// How a tag list stops: with an End tag, or with its data (no End tag), as some published movies do.
enum class ListEnd
{
    EndTag,
    DataEnd,
};

inline Bytes defineSprite(int id, int frames, std::initializer_list<Bytes> controlTags, ListEnd end = ListEnd::EndTag)
{
    BitWriter w;
    w.u16(static_cast<uint32_t>(id)).u16(static_cast<uint32_t>(frames));
    for (const Bytes& t : controlTags)
    {
        w.raw(t);
    }
    if (end == ListEnd::EndTag)
    {
        w.raw(endTag());
    }
    return tag(39, w.bytes(), true);
}

struct ButtonChar
{
    uint8_t states; // bit 0 up, 1 over, 2 down, 3 hit
    int character;
    int depth;
};

inline Bytes defineButton2(int id, const std::vector<ButtonChar>& records)
{
    BitWriter w;
    w.u16(static_cast<uint32_t>(id)).u8(0).u16(0);
    for (const ButtonChar& r : records)
    {
        w.u8(r.states).u16(static_cast<uint32_t>(r.character)).u16(static_cast<uint32_t>(r.depth));
        matrix(w, Matrix{});
        w.ub(0, 2).ub(0, 4).align(); // empty CXFORMWITHALPHA
    }
    w.u8(0);
    return tag(34, w.bytes());
}

struct Box
{
    int32_t x0, y0, x1, y1;
};

// DefineShape3 (or DefineShape4 with the given flags byte) of one solid RGBA fill: axis-aligned rectangles,
// all drawn clockwise with fill style 0.
inline Bytes defineBoxShape(int id, std::initializer_list<Box> boxes, int version = 3, uint8_t flags4 = 0)
{
    BitWriter w;
    w.u16(static_cast<uint32_t>(id));
    const Box& first = *boxes.begin();
    rect(w, first.x0, first.x1, first.y0, first.y1);
    if (version == 4)
    {
        rect(w, first.x0, first.x1, first.y0, first.y1);
        w.u8(flags4);
    }
    w.u8(1).u8(0x00).raw({200, 10, 20, 255}); // one solid fill
    w.u8(0);                                  // no line styles
    w.ub(1, 4).ub(0, 4);                      // one fill bit, no line bits
    auto straight = [&](int32_t ddx, int32_t ddy)
    {
        const int bits = std::max(sbits({ddx, ddy}), 2);
        w.ub(1, 1).ub(1, 1).ub(static_cast<uint32_t>(bits - 2), 4).ub(1, 1).sb(ddx, bits).sb(ddy, bits);
    };
    for (const Box& b : boxes)
    {
        const int n = sbits({b.x0, b.y0});
        w.ub(0, 1).ub(0x03, 5).ub(static_cast<uint32_t>(n), 5).sb(b.x0, n).sb(b.y0, n).ub(1, 1); // move, fill0
        straight(b.x1 - b.x0, 0);
        straight(0, b.y1 - b.y0);
        straight(b.x0 - b.x1, 0);
        straight(0, b.y0 - b.y1);
    }
    w.ub(0, 1).ub(0, 5); // end record
    return tag(version == 4 ? 83 : 32, w.bytes());
}

inline Bytes defineRectShape(int id, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return defineBoxShape(id, {{x0, y0, x1, y1}});
}

// DefineShape3 of as many style groups as pieces, each of one solid fill that the record starting the group
// selects and the next record leaves before any edge: every group adds one empty fill piece. Each record is the
// same 9 bytes, so that the shape compresses to almost nothing.
inline Bytes defineEmptyPiecesShape(int id, int32_t pieces)
{
    BitWriter w;
    w.u16(static_cast<uint32_t>(id));
    rect(w, 0, 2000, 0, 2000);
    w.u8(0).u8(0).ub(1, 4).ub(0, 4); // no styles of the shape's own, one fill bit
    for (int32_t i = 0; i < pieces; ++i)
    {
        // New styles and fill 0 = 1: one solid fill and no line, then one fill bit and no line bits.
        w.ub(0, 1).ub(0x12, 5).ub(1, 1).u8(1).raw({0x00, 200, 10, 20, 255}).u8(0).ub(1, 4).ub(0, 4);
    }
    w.ub(0, 1).ub(0, 5); // end record
    return tag(32, w.bytes(), true);
}

inline Bytes compress(const Bytes& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (::compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK)
    {
        throw std::runtime_error("compress failed");
    }
    out.resize(size);
    return out;
}

// A whole movie around the tags (End tag appended unless asked not to); its FileLength is the movie's length.
inline Bytes movie(const Bytes& tags, bool compressed = false, uint16_t frameRate = 0x1800, uint8_t version = 10,
                   ListEnd end = ListEnd::EndTag)
{
    BitWriter body;
    rect(body, 0, 11000, 0, 8000);
    body.u16(frameRate).u16(1).raw(tags);
    if (end == ListEnd::EndTag)
    {
        body.raw(endTag());
    }
    Bytes payload = body.bytes();
    BitWriter w;
    w.raw({static_cast<uint8_t>(compressed ? 'C' : 'F'), 'W', 'S', version});
    w.u32(static_cast<uint32_t>(payload.size() + 8));
    w.raw(compressed ? compress(payload) : payload);
    return w.bytes();
}

// Total area of the triangles of a mesh piece (x, y pairs and three indices a triangle).
inline double trianglesArea(const std::vector<double>& v, const std::vector<int32_t>& e)
{
    auto x = [&](int32_t k) { return v.at(static_cast<std::size_t>(2 * k)); };
    auto y = [&](int32_t k) { return v.at(static_cast<std::size_t>(2 * k + 1)); };
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < e.size(); i += 3)
    {
        area += std::abs((x(e[i + 1]) - x(e[i])) * (y(e[i + 2]) - y(e[i])) -
                         (x(e[i + 2]) - x(e[i])) * (y(e[i + 1]) - y(e[i]))) /
                2.0;
    }
    return area;
}

inline Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw std::runtime_error("cannot open " + path.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::filesystem::path samples()
{
    return std::filesystem::path(ZV_SOURCE_DIR) / "tests/swf/samples";
}

} // namespace swftest
