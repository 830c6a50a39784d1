#pragma once

#include "kha/Image.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kha
{

// A TrueType font. For each requested pixel size, FreeType renders the printable Latin-1 characters into
// one glyph atlas (an L8 texture of coverage); other characters draw nothing and advance by a space.
class Kravur
{
public:
    struct Glyph
    {
        float u0, v0, u1, v1;   // atlas coordinates
        float xOffset, yOffset; // from the pen on the baseline to the glyph box's top-left, pixels
        float width, height;
        float advance;
    };

    struct Atlas
    {
        std::shared_ptr<Image> texture;
        float ascent = 0;     // baseline below the line's top, pixels
        float lineHeight = 0; // distance between lines, pixels
        std::map<uint32_t, Glyph> glyphs;
    };

    // Checks the bytes are a font FreeType reads (at most 64 MiB); raises an error otherwise.
    static std::shared_ptr<Kravur> fromBytes(std::vector<uint8_t> bytes);
    ~Kravur();
    Kravur(const Kravur&) = delete;
    Kravur& operator=(const Kravur&) = delete;

    // The atlas of a pixel size (1 to 512), made on first use.
    const Atlas& atlas(int32_t fontSize);
    float height(int32_t fontSize);
    float baseline(int32_t fontSize);
    // Width of the widest line of the text.
    float width(int32_t fontSize, const std::string& text);
    // Frees the atlases and the font data.
    void unload();

    // Code points of UTF-8 text; a malformed sequence gives U+FFFD for each bad byte.
    static std::vector<uint32_t> decodeUtf8(const std::string& text);

private:
    explicit Kravur(std::vector<uint8_t> bytes);

    std::vector<uint8_t> mBytes;
    void* mLibrary = nullptr;
    void* mFace = nullptr;
    std::map<int32_t, Atlas> mAtlases;
};

} // namespace kha
