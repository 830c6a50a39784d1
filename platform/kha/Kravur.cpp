/*
 * Loads a font into FreeType from bytes it keeps in memory, and renders glyph atlases on demand.
 * For each pixel size, atlas() renders a fixed set of Latin-1 characters, shelf-packs their
 * coverage bitmaps into one L8 texture and caches the result by size. height, baseline and width
 * all go through atlas, so the first query at a size builds that atlas. The FreeType library and
 * face are stored as untyped handles and cast back by two helpers. unload frees the cached
 * atlases, then the face, then the library; after that, every atlas request raises an error.
 */
#include "kha/Kravur.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace kha
{

namespace
{

// Limits checked before FreeType sees the data or a size: 64 MiB of font data and sizes of 1 to
// 512 pixels.
constexpr size_t kMaxFontBytes = size_t{64} << 20;
constexpr int32_t kMaxFontSize = 512;

FT_Library library(void* handle)
{
    return static_cast<FT_Library>(handle);
}

FT_Face face(void* handle)
{
    return static_cast<FT_Face>(handle);
}

// The characters every atlas holds: printable ASCII and printable Latin-1.
std::vector<uint32_t> atlasCharacters()
{
    // 95 ASCII codes (32 to 126) and 96 Latin-1 codes (160 to 255), 191 in all, in ascending
    // order, which is also the order in which they are packed.
    std::vector<uint32_t> codes;
    for (uint32_t c = 32; c < 127; ++c)
    {
        codes.push_back(c);
    }
    for (uint32_t c = 160; c < 256; ++c)
    {
        codes.push_back(c);
    }
    return codes;
}

// Holds one rendered glyph between rendering and packing. Its coverage is copied out of the
// FreeType slot because the next FT_Load_Char overwrites that slot.
struct Bitmap
{
    uint32_t code;
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
    Kravur::Glyph glyph;
};

} // namespace

std::shared_ptr<Kravur> Kravur::fromBytes(std::vector<uint8_t> bytes)
{
    if (bytes.empty() || bytes.size() > kMaxFontBytes)
    {
        throw lang::Error(lang::cat("Font data of ", bytes.size(), " bytes is not a font"));
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<Kravur>(new Kravur(std::move(bytes)));
}

Kravur::Kravur(std::vector<uint8_t> bytes) : mBytes(std::move(bytes))
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
    {
        throw lang::Error("FreeType could not be initialised");
    }
    FT_Face fontFace = nullptr;
    // FreeType reads the face from mBytes without owning the bytes, so they must stay in place
    // until the face is released. That is why they are moved into the member before this call.
    const FT_Error error = FT_New_Memory_Face(lib, mBytes.data(), static_cast<FT_Long>(mBytes.size()), 0, &fontFace);
    if (error != 0)
    {
        // No destructor runs when a constructor throws, so the library must be freed here or it
        // would leak.
        FT_Done_FreeType(lib);
        throw lang::Error(lang::cat("Font data could not be read (FreeType error ", error, ")"));
    }
    mLibrary = lib;
    mFace = fontFace;
}

Kravur::~Kravur()
{
    unload();
}

void Kravur::unload()
{
    mAtlases.clear();
    // The face belongs to the library, so it is released first. The font bytes are cleared only
    // after the face that reads them is gone.
    if (mFace != nullptr)
    {
        FT_Done_Face(face(mFace));
        mFace = nullptr;
    }
    if (mLibrary != nullptr)
    {
        FT_Done_FreeType(library(mLibrary));
        mLibrary = nullptr;
    }
    mBytes.clear();
}

const Kravur::Atlas& Kravur::atlas(int32_t fontSize)
{
    // A cached atlas is returned before any other check. unload empties the cache, so a later call
    // always reaches the unloaded-font error.
    const auto found = mAtlases.find(fontSize);
    if (found != mAtlases.end())
    {
        return found->second;
    }
    if (mFace == nullptr)
    {
        throw lang::Error("Drawing with an unloaded font");
    }
    if (fontSize < 1 || fontSize > kMaxFontSize)
    {
        throw lang::Error(lang::cat("Font size ", fontSize, " is outside 1 to ", kMaxFontSize));
    }
    FT_Face f = face(mFace);
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(fontSize)) != 0)
    {
        throw lang::Error(lang::cat("The font has no size ", fontSize));
    }
    Atlas result;
    // FreeType size metrics are 26.6 fixed point, so dividing by 64 gives pixels.
    result.ascent = static_cast<float>(f->size->metrics.ascender) / 64.0f;
    result.lineHeight = static_cast<float>(f->size->metrics.height) / 64.0f;

    std::vector<Bitmap> bitmaps;
    for (uint32_t code : atlasCharacters())
    {
        // A glyph far larger than the em square only comes from a broken font: it is left out (like a missing
        // character) before it is rendered, which bounds the atlas.
        const FT_GlyphSlot slot = f->glyph;
        // The limit is in 26.6 units. At size 12 it is 64 pixels (4096 units), and the rendered
        // bitmap may be at most 66 pixels a side. Characters that fail to load or render, or do
        // not render as 8-bit gray, are skipped and get no glyph.
        const FT_Pos maxSide = static_cast<FT_Pos>(4 * fontSize + 16) * 64;
        if (FT_Load_Char(f, code, FT_LOAD_DEFAULT) != 0 || slot->metrics.width > maxSide ||
            slot->metrics.height > maxSide || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
            slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || slot->bitmap.width > maxSide / 64 + 2 ||
            slot->bitmap.rows > maxSide / 64 + 2)
        {
            continue;
        }
        Bitmap b{code, static_cast<int32_t>(slot->bitmap.width), static_cast<int32_t>(slot->bitmap.rows), {}, {}};
        b.pixels.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
        for (int32_t row = 0; row < b.height; ++row)
        {
            // The bitmap is copied row by row because the slot's pitch may include padding past
            // the bitmap width; b.pixels is tightly packed.
            const uint8_t* source = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
            std::copy(source, source + b.width, b.pixels.begin() + static_cast<std::ptrdiff_t>(row) * b.width);
        }
        b.glyph.xOffset = static_cast<float>(slot->bitmap_left);
        // bitmap_top counts upward from the baseline; negating it gives the offset with y growing
        // downward.
        b.glyph.yOffset = -static_cast<float>(slot->bitmap_top);
        b.glyph.width = static_cast<float>(b.width);
        b.glyph.height = static_cast<float>(b.height);
        b.glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        bitmaps.push_back(std::move(b));
    }

    // Shelf packing into rows of a fixed width, one pixel of space around each glyph.
    // At least as wide as the widest glyph, which a broken font can make wider than any row.
    int32_t widest = 0;
    for (const Bitmap& b : bitmaps)
    {
        widest = std::max(widest, b.width);
    }
    // Example: at size 12 the row width is 256, and at size 32 it is 512. A glyph wider than both
    // still fits, with its one-pixel margins.
    const int32_t atlasWidth = std::max({256, fontSize * 16, widest + 2});
    int32_t x = 1;
    int32_t y = 1;
    int32_t shelf = 0;
    std::vector<std::pair<int32_t, int32_t>> positions;
    for (const Bitmap& b : bitmaps)
    {
        // Wraps to a new shelf below the tallest glyph of the current shelf, with one pixel
        // between shelves. Example at width 256: a 20-pixel glyph at x 240 would need 261, so it
        // moves to x 1.
        if (x + b.width + 1 > atlasWidth)
        {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        positions.emplace_back(x, y);
        x += b.width + 1;
        shelf = std::max(shelf, b.height);
    }
    // The atlas ends after the last shelf's height plus the bottom margin.
    const int32_t atlasHeight = y + shelf + 1;
    std::vector<uint8_t> pixels(static_cast<size_t>(atlasWidth) * static_cast<size_t>(atlasHeight), 0);
    for (size_t k = 0; k < bitmaps.size(); ++k)
    {
        Bitmap& b = bitmaps[k];
        const auto [px, py] = positions[k];
        for (int32_t row = 0; row < b.height; ++row)
        {
            std::copy(b.pixels.begin() + static_cast<std::ptrdiff_t>(row) * b.width,
                      b.pixels.begin() + static_cast<std::ptrdiff_t>(row + 1) * b.width,
                      pixels.begin() + static_cast<std::ptrdiff_t>(py + row) * atlasWidth + px);
        }
        // Texel positions divided by the atlas size: a glyph at x 1 in a 512-wide atlas gets u0 =
        // 1/512.
        b.glyph.u0 = static_cast<float>(px) / static_cast<float>(atlasWidth);
        b.glyph.v0 = static_cast<float>(py) / static_cast<float>(atlasHeight);
        b.glyph.u1 = static_cast<float>(px + b.width) / static_cast<float>(atlasWidth);
        b.glyph.v1 = static_cast<float>(py + b.height) / static_cast<float>(atlasHeight);
        result.glyphs[b.code] = b.glyph;
    }
    // One byte of coverage per pixel, in tightly packed rows of atlasWidth, as L8 expects.
    result.texture = Image::fromBytes(pixels, atlasWidth, atlasHeight, graphics4::TextureFormat::L8);
    // The returned reference survives later insertions because map nodes do not move; unload
    // clears the map and so ends it.
    return mAtlases.emplace(fontSize, std::move(result)).first->second;
}

float Kravur::height(int32_t fontSize)
{
    return atlas(fontSize).lineHeight;
}

float Kravur::baseline(int32_t fontSize)
{
    return atlas(fontSize).ascent;
}

float Kravur::width(int32_t fontSize, const std::string& text)
{
    const Atlas& a = atlas(fontSize);
    // A character without a glyph advances by the space's advance, or by 0 when the font has no
    // space.
    const auto space = a.glyphs.find(' ');
    const float spaceAdvance = space != a.glyphs.end() ? space->second.advance : 0.0f;
    float widest = 0;
    float line = 0;
    for (uint32_t code : decodeUtf8(text))
    {
        // A newline restarts the line. The result is the longest running line, so empty text gives
        // 0.
        if (code == '\n')
        {
            line = 0;
            continue;
        }
        const auto found = a.glyphs.find(code);
        line += found != a.glyphs.end() ? found->second.advance : spaceAdvance;
        widest = std::max(widest, line);
    }
    return widest;
}

std::vector<uint32_t> Kravur::decodeUtf8(const std::string& text)
{
    constexpr uint32_t kReplacement = 0xFFFD;
    std::vector<uint32_t> codes;
    size_t k = 0;
    while (k < text.size())
    {
        const auto lead = static_cast<uint8_t>(text[k]);
        int32_t extra = 0;
        uint32_t code = 0;
        uint32_t minimum = 0;
        // The lead byte fixes how many continuation bytes follow and the smallest code that length
        // may encode. Stray continuation bytes and leads of 0xF8 and above go to the else branch.
        if (lead < 0x80)
        {
            code = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            code = lead & 0x1Fu;
            minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            code = lead & 0x0Fu;
            minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            extra = 3;
            code = lead & 0x07u;
            minimum = 0x10000;
        }
        else
        {
            codes.push_back(kReplacement);
            ++k;
            continue;
        }
        // Every continuation byte must exist before the end of the text, and each must have the
        // form 10xxxxxx.
        bool valid = k + static_cast<size_t>(extra) < text.size();
        for (int32_t n = 1; valid && n <= extra; ++n)
        {
            const auto next = static_cast<uint8_t>(text[k + static_cast<size_t>(n)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Rejects overlong forms, codes above U+10FFFF and surrogates. Example: C0 80 decodes to
        // 0, which is below 0x80, so it gives U+FFFD, and the lone 80 then gives a second one. C3
        // A9 decodes to 0xE9.
        if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        {
            codes.push_back(kReplacement);
            // Only the lead byte is consumed, so the bytes after it are examined again as new
            // leads.
            ++k;
            continue;
        }
        codes.push_back(code);
        k += static_cast<size_t>(extra) + 1;
    }
    return codes;
}

} // namespace kha
