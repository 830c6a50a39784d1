#pragma once

#include "extraSwf/display/SwfPainter.h"
#include "extraSwf/swfDecoder/format/Color.h"

#include <optional>

namespace extraSwf::display
{

// A SwfPainter that applies a SWF colour transform to each fragment: the straight colour times colorMul
// (1/256 units) plus colorAdd (1/255 units), saturated, then premultiplied once. The identity transform
// draws exactly what SwfPainter draws.
class SwfPainterColorTransform : public SwfPainter
{
public:
    static std::shared_ptr<SwfPainterColorTransform> create(const com::gEngine::display::Blend& blend);

    using SwfPainter::SwfPainter;

    kha::graphics4::ConstantLocation colorAddLoc;
    kha::graphics4::ConstantLocation colorMulLoc;
    // Terms of the next draw; absent terms are 0.
    std::optional<swfDecoder::format::ColorTerms> colorAdd;
    std::optional<swfDecoder::format::ColorTerms> colorMul;

    void setColorTransforms(const std::optional<swfDecoder::format::ColorTerms>& add,
                            const std::optional<swfDecoder::format::ColorTerms>& mul);

protected:
    void setPrograms(kha::graphics4::PipelineState& state) override;
    void getConstantLocation(kha::graphics4::PipelineState& state) override;
    void setParameters(kha::graphics4::Graphics& g) override;
};

} // namespace extraSwf::display
