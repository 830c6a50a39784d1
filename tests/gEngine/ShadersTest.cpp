/*
 * Checks the embedded shader catalogue and the painters' per-vertex layouts on the headless
 * renderer that RendererTest sets up. EveryPairLinks builds a pipeline from each listed vertex
 * stage and each fragment stage paired with it, then pins the catalogue's size. PainterFormulas
 * writes one 100 by 100 quad by hand through each kind of painter and flushes it. It then compares
 * a pixel inside the quad with one outside, so each painter's shader formula is checked against
 * worked numbers.
 */
#include "gEngine/RendererFixture.h"

#include "com/gEngine/painters/PainterAlpha.h"
#include "com/gEngine/painters/PainterColorTransform.h"
#include "kha/graphics4/PipelineState.h"

#include <string>
#include <utility>
#include <vector>

using namespace renderer;
using com::gEngine::display::Blend;
using com::gEngine::painters::PainterAlpha;
using com::gEngine::painters::PainterColorTransform;

using ShaderCatalogue = RendererTest;

TEST_F(ShaderCatalogue, EveryPairLinks)
{
    // Each vertex stage with the fragment stages that read what it passes on.
    const std::vector<std::pair<std::string, std::vector<std::string>>> pairs = {
        {"simple_vert",
         {"simple_frag", "mirage_frag", "multiplyColor_frag", "outline_frag", "rgbSplit_frag", "renderAreaTint_frag",
          "shMixGlow_frag", "simpleLight_frag", "simpleRgbSplit_frag", "HighPassFilter_frag", "blur_pass_frag",
          "fxaa_frag"}},
        {"simpleTime_vert", {"simple_frag"}},
        {"simpleAlpha_vert", {"simpleAlpha_frag"}},
        {"alpha_vert", {"simpleAlpha_frag"}},
        {"simpleColorTransformation_vert", {"simpleColorTransformation_frag"}},
        {"simpleTri_vert", {"simpleTri_frag", "simpleTriColorTransform_frag"}},
        {"painter_colored_vert", {"painter_colored_frag"}},
        {"painter_image_vert", {"painter_image_frag"}},
        {"painter_text_vert", {"painter_text_frag"}},
        {"painter_video_vert", {"painter_video_frag"}},
        {"simpleMask_vert", {"simpleMask_frag", "shMask_frag", "shInverseMask_frag", "shMaxBlend_frag"}},
        {"shMask_vert", {"shMask_frag", "shInverseMask_frag", "shMaxBlend_frag", "simpleMask_frag"}},
        {"simpleShape_vert", {"simpleShape_frag"}},
        {"hBlurVertexShader_vert", {"blurFragmentShader_frag"}},
        {"vBlurVertexShader_vert", {"blurFragmentShader_frag"}},
    };
    int32_t shaders = 0;
    for (const auto& [vertex, fragments] : pairs)
    {
        ++shaders;
        for (const auto& fragment : fragments)
        {
            // Names the pair in any failure, since one loop covers every combination.
            SCOPED_TRACE(vertex + " + " + fragment);
            kha::graphics4::PipelineState state;
            state.vertexShader = kha::Shaders::vertex(vertex);
            state.fragmentShader = kha::Shaders::fragment(fragment);
            // A pair whose stages don't fit is expected to surface as an exception from compile,
            // reported here without stopping the loop.
            EXPECT_NO_THROW(state.compile());
        }
    }
    for (const char* name : {"simple_frag", "mirage_frag", "painter_image_frag"})
    {
        EXPECT_TRUE(kha::Shaders::has(name)) << name;
    }
    // Adding or dropping an embedded shader changes this count and fails the test.
    EXPECT_EQ(41u, kha::Shaders::embedded().size());
}

TEST_F(ShaderCatalogue, PainterFormulas)
{
    // One texel; the alpha cases scale it by 0.5, giving 100, 50, 25 and 127.5, which rounds to
    // 128.
    const int32_t texture = solidTexture({200, 100, 50, 255});
    const struct
    {
        const char* name;
        std::shared_ptr<Painter> painter;
        int32_t textureId;
        std::vector<float> extra; // what follows x, y, u, v in every vertex
        kit::Rgba expected;
    } cases[] = {
        {"plain", Painter::create(true, Blend::blendNone()), texture, {}, {200, 100, 50, 255}},
        {"alpha halves every channel",
         Painter::create<PainterAlpha>(true, Blend::blendNone()),
         texture,
         {0.5f},
         {100, 50, 25, 128}},
        {"colour transform with multiplier alpha 0.5",
         Painter::create<PainterColorTransform>(true, Blend::blendNone()),
         texture,
         {1, 1, 1, 0.5f, 0, 0, 0, 0},
         {100, 50, 25, 128}},
        {"colour transform unchanged",
         Painter::create<PainterColorTransform>(true, Blend::blendNone()),
         texture,
         {1, 1, 1, 1, 0, 0, 0, 0},
         {200, 100, 50, 255}},
        {"offset over the black texture",
         Painter::create<PainterColorTransform>(true, Blend::blendNone()),
         1,
         {1, 1, 1, 1, 0.2f, 0, 0, 0},
         {51, 0, 0, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        clearBuffer();
        // The painter is driven directly, without PaintMode, so its texture is set by hand before
        // writing.
        c.painter->textureID = c.textureId;
        // x, y, u, v for the top-left, top-right, bottom-left and bottom-right corners of a square
        // from 0 to 100.
        const float corners[4][4] = {{0, 0, 0, 0}, {100, 0, 1, 0}, {0, 100, 0, 1}, {100, 100, 1, 1}};
        for (const auto& corner : corners)
        {
            for (float value : corner)
            {
                c.painter->write(value);
            }
            // After each corner come the painter's extra floats: one opacity for the alpha
            // painter, four multipliers and four offsets for the colour-transform painter.
            for (float value : c.extra)
            {
                c.painter->write(value);
            }
        }
        c.painter->render();
        // Tolerant of rounding; in the offset case a red offset of 0.2 over texture 1 comes out as
        // 0.2 × 255 = 51.
        EXPECT_TRUE(kit::near(c.expected, bufferPixel(50, 50))) << bufferPixel(50, 50);
        // x 150 lies outside the quad, so it keeps the black the buffer was cleared to.
        EXPECT_EQ(kBlack, bufferPixel(150, 50));
    }
}
