#pragma once

#include "com/gEngine/painters/Painter.h"

namespace com::gEngine::painters
{

// A painter whose vertices carry an opacity: "vertexPosition" (x, y), "texPosition" (u, v, alpha); the
// texture's colour and alpha are multiplied by it. Made with Painter::create<PainterAlpha>.
class PainterAlpha : public Painter
{
public:
    PainterAlpha() { dataPerVertex = 5; }

protected:
    void defineVertexStructure(kha::graphics4::VertexStructure& structure) override;
    void setShaders(kha::graphics4::PipelineState& state) override;
};

} // namespace com::gEngine::painters
