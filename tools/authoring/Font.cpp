/*
 * Loads one scalable font face with FreeType and turns text into Path outlines in pixels.
 * outline() walks the text byte by byte. It adds kerning and advances in font units times sizePx /
 * units_per_EM. It decomposes each glyph through callbacks that append to the Path with y flipped.
 * width() repeats the same advance and kerning arithmetic without building paths, and centred()
 * uses it to shift the start point. The face must stay loaded for every call, which the
 * non-copyable unique_ptr ownership ensures.
 */
#include "authoring/Font.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace authoring
{

// Releases the face before the library it came from. Because mFace is built before the constructor
// body runs, a throw after partial initialisation still frees whatever was opened.
struct Font::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Face()
    {
        if (face)
        {
            FT_Done_Face(face);
        }
        if (library)
        {
            FT_Done_FreeType(library);
        }
    }
};

namespace
{

// Per-glyph state handed to FreeType as the user pointer: the target path, the scale, and the pen
// origin for this glyph.
struct Walk
{
    Path* path;
    double scale;
    double x;
    double y;

    Point at(const FT_Vector* v) const
    {
        // Font units grow upward while the path grows downward, so y is subtracted from the
        // baseline.
        return {x + static_cast<double>(v->x) * scale, y - static_cast<double>(v->y) * scale};
    }
    Point pen;
};

// Returning 0 tells FT_Outline_Decompose to continue; a nonzero value would stop the walk.
int moveTo(const FT_Vector* to, void* user)
{
    auto* w = static_cast<Walk*>(user);
    w->pen = w->at(to);
    w->path->moveTo(w->pen);
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    auto* w = static_cast<Walk*>(user);
    w->pen = w->at(to);
    w->path->lineTo(w->pen);
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* w = static_cast<Walk*>(user);
    w->pen = w->at(to);
    w->path->quadTo(w->at(control), w->pen);
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    // Not used by TrueType; one quadratic through the mean of the two controls is close enough for text.
    auto* w = static_cast<Walk*>(user);
    Point a = w->at(c1);
    Point b = w->at(c2);
    w->pen = w->at(to);
    w->path->quadTo({(a.x + b.x) / 2, (a.y + b.y) / 2}, w->pen);
    return 0;
}

} // namespace

Font::Font(const std::string& file) : mFace(std::make_unique<Face>())
{
    if (FT_Init_FreeType(&mFace->library) != 0)
    {
        throw lang::Error("font: FreeType could not start");
    }
    if (FT_New_Face(mFace->library, file.c_str(), 0, &mFace->face) != 0)
    {
        throw lang::Error(lang::cat("font: cannot read ", file));
    }
    if (!FT_IS_SCALABLE(mFace->face) || mFace->face->units_per_EM == 0)
    {
        throw lang::Error(lang::cat("font: ", file, " has no scalable outlines"));
    }
}

Font::~Font() = default;

Path Font::outline(std::string_view text, double sizePx, double x, double y) const
{
    FT_Face face = mFace->face;
    const double scale = sizePx / face->units_per_EM;
    // A shift and delta of 0 pass the unscaled font-unit coordinates straight to the callbacks.
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    Path path;
    FT_UInt previous = 0;
    for (char ch : text)
    {
        // Converting through unsigned char maps bytes 128 to 255 to code points 128 to 255 instead
        // of negative values. Index 0 means no glyph, which is accepted only for a space.
        FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(ch));
        if (index == 0 && ch != ' ')
        {
            throw lang::Error(lang::cat("font: no glyph for '", std::string(1, ch), "'"));
        }
        // Kerning adjusts the gap between the previous glyph and this one; it is asked for in font
        // units and scaled like everything else.
        if (previous != 0 && FT_HAS_KERNING(face))
        {
            FT_Vector kern;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNSCALED, &kern) == 0)
            {
                x += static_cast<double>(kern.x) * scale;
            }
        }
        // NO_SCALE keeps the outline and the advance in font units, which is what 'scale' expects.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        {
            throw lang::Error(lang::cat("font: cannot load the glyph of '", std::string(1, ch), "'"));
        }
        Walk walk{&path, scale, x, y, {}};
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk);
        // The advance moves the pen for the next character; the Walk of the next glyph starts from
        // this new x.
        x += static_cast<double>(face->glyph->advance.x) * scale;
        previous = index;
    }
    return path;
}

double Font::width(std::string_view text, double sizePx) const
{
    FT_Face face = mFace->face;
    const double scale = sizePx / face->units_per_EM;
    double w = 0.0;
    FT_UInt previous = 0;
    for (char ch : text)
    {
        // Unlike outline(), a missing glyph or a failed load is not an error here: the load
        // failure simply adds no advance.
        FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(ch));
        if (previous != 0 && FT_HAS_KERNING(face))
        {
            FT_Vector kern;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNSCALED, &kern) == 0)
            {
                w += static_cast<double>(kern.x) * scale;
            }
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
        {
            w += static_cast<double>(face->glyph->advance.x) * scale;
        }
        previous = index;
    }
    return w;
}

Path Font::centred(std::string_view text, double sizePx, double cx, double baseline) const
{
    // Starting half the measured width left of cx centres the text, because outline() uses the
    // same advance and kerning sums.
    return outline(text, sizePx, cx - width(text, sizePx) / 2, baseline);
}

} // namespace authoring
