/*
 * Extends SwfPainter with colour-transform constants. Each override first calls the base version,
 * so the projection matrix is still located and set; it then finds colorAdd and colorMul and, at
 * each render, uploads the terms last stored by setColorTransforms.
 */
#include "extraSwf/display/SwfPainterColorTransform.h"

#include "kha/Shaders.h"

namespace extraSwf::display
{

namespace
{

void setTerms(kha::graphics4::Graphics& g, kha::graphics4::ConstantLocation location,
              const std::optional<swfDecoder::format::ColorTerms>& terms)
{
    // value_or yields the stored terms or a default-constructed ColorTerms; each channel goes to
    // the shader as a float.
    const swfDecoder::format::ColorTerms t = terms.value_or(swfDecoder::format::ColorTerms{});
    g.setFloat4(location, static_cast<float>(t.r), static_cast<float>(t.g), static_cast<float>(t.b),
                static_cast<float>(t.a));
}

} // namespace

std::shared_ptr<SwfPainterColorTransform> SwfPainterColorTransform::create(const com::gEngine::display::Blend& blend)
{
    auto painter = std::make_shared<SwfPainterColorTransform>(blend);
    // Here init reaches this class's overrides, so the colour-transform fragment shader is
    // compiled and its two locations are found.
    painter->init();
    return painter;
}

void SwfPainterColorTransform::setColorTransforms(const std::optional<swfDecoder::format::ColorTerms>& add,
                                                  const std::optional<swfDecoder::format::ColorTerms>& mul)
{
    colorAdd = add;
    // Only stored; the values reach the GPU in setParameters during the next render.
    colorMul = mul;
}

void SwfPainterColorTransform::setPrograms(kha::graphics4::PipelineState& state)
{
    state.vertexShader = kha::Shaders::vertex("simpleTri_vert");
    state.fragmentShader = kha::Shaders::fragment("simpleTriColorTransform_frag");
}

void SwfPainterColorTransform::getConstantLocation(kha::graphics4::PipelineState& state)
{
    SwfPainter::getConstantLocation(state);
    colorAddLoc = state.getConstantLocation("colorAdd");
    colorMulLoc = state.getConstantLocation("colorMul");
}

void SwfPainterColorTransform::setParameters(kha::graphics4::Graphics& g)
{
    SwfPainter::setParameters(g);
    setTerms(g, colorAddLoc, colorAdd);
    setTerms(g, colorMulLoc, colorMul);
}

} // namespace extraSwf::display
