#pragma once

#include "com/gEngine/painters/Painter.h"

namespace com::gEngine::painters
{

// A painter whose vertices carry a colour transform: "vertexPosition" (x, y), "texPosition" (u, v),
// "colorMul" (red, green, blue, alpha multipliers), "colorAdd" (red, green, blue, alpha offsets).
// Made with Painter::create<PainterColorTransform>.
class PainterColorTransform : public Painter
{
public:
    PainterColorTransform() { dataPerVertex = 12; }

protected:
    void defineVertexStructure(kha::graphics4::VertexStructure& structure) override;
    void setShaders(kha::graphics4::PipelineState& state) override;
};

} // namespace com::gEngine::painters
