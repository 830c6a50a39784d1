#pragma once

#include "kha/Color.h"
#include "kha/math/FastMatrix3.h"
#include "kha/math/FastMatrix4.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kha
{
class Image;
class Kravur;
namespace graphics4
{
class Graphics;
class IndexBuffer;
class PipelineState;
class VertexBuffer;
} // namespace graphics4
} // namespace kha

namespace kha::graphics2
{

// Immediate 2D drawing into a canvas in its pixels, y down from the top-left corner: filled rectangles
// and triangles in `color`, images tinted by `color`, and text in `font` at `fontSize` pixels, with the
// shader catalogue's painter_colored, painter_image and painter_text shaders. Each point passes through the
// top of the transformation stack first. Shapes and text blend over the canvas by their alpha; images are
// premultiplied, as the engine's pictures are.
class Graphics
{
public:
    explicit Graphics(graphics4::Graphics& g4);
    ~Graphics();

    // Begins drawing; with clear the whole canvas takes clearColor (opaque black when not given).
    void begin(bool clear = true, std::optional<Color> clearColor = std::nullopt);
    void end();

    Color get_color() const { return mColor; }
    void set_color(Color color) { mColor = color; }
    std::shared_ptr<Kravur> get_font() const { return mFont; }
    void set_font(std::shared_ptr<Kravur> font) { mFont = std::move(font); }
    int32_t get_fontSize() const { return mFontSize; }
    void set_fontSize(int32_t size) { mFontSize = size; }
    // The top of the transformation stack; setting it replaces the top.
    const math::FastMatrix3& get_transformation() const { return mTransformations.back(); }
    void set_transformation(const math::FastMatrix3& matrix) { mTransformations.back() = matrix; }
    void pushTransformation(const math::FastMatrix3& matrix);
    void popTransformation();

    void fillRect(float x, float y, float width, float height);
    void fillTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
    // Draws the whole image at its size with its top-left corner at (x, y).
    void drawImage(const std::shared_ptr<Image>& image, float x, float y);
    // Draws the text with its top-left corner at (x, y); "\n" starts a new line one font height lower.
    // Without a font nothing is drawn.
    void drawString(const std::string& text, float x, float y);

    // As graphics4::Graphics::scissor of the same canvas.
    void scissor(double x, double y, double width, double height);
    void disableScissor();

private:
    struct Vertex
    {
        float x, y, u, v;
    };
    enum class Kind
    {
        Colored,
        Image,
        Text,
    };
    void drawTriangles(const std::vector<Vertex>& vertices, Kind kind, const std::shared_ptr<Image>& texture);
    math::FastMatrix4 projection() const;

    graphics4::Graphics& mG4;
    Color mColor = Color::White;
    std::shared_ptr<Kravur> mFont;
    int32_t mFontSize = 12;
    std::vector<math::FastMatrix3> mTransformations{math::FastMatrix3::identity()};
};

} // namespace kha::graphics2
