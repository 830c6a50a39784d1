#pragma once

#include "authoring/Path.h"

#include <memory>
#include <string>
#include <string_view>

namespace authoring
{

// Glyph outlines of a TrueType font through FreeType, as paths in pixels (y down). TrueType's quadratic
// contours map one to one onto SWF curved edges.
class Font
{
public:
    explicit Font(const std::string& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Text of em size 'sizePx' whose baseline starts at (x, y). Characters outside Latin-1 are an error.
    Path outline(std::string_view text, double sizePx, double x, double y) const;
    double width(std::string_view text, double sizePx) const;
    // Outline centred horizontally on cx.
    Path centred(std::string_view text, double sizePx, double cx, double baseline) const;

private:
    struct Face;
    std::unique_ptr<Face> mFace;
};

} // namespace authoring
