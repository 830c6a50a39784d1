/*
 * Gives PainterAlpha its vertex layout and its shader pair. The layout adds up to 2 + 3 = 5 floats
 * per vertex, the dataPerVertex its constructor sets, so the two must change together.
 */
#include "com/gEngine/painters/PainterAlpha.h"

#include "kha/Shaders.h"
#include "kha/graphics4/PipelineState.h"
#include "kha/graphics4/VertexStructure.h"

namespace com::gEngine::painters
{

using kha::graphics4::VertexData;

void PainterAlpha::defineVertexStructure(kha::graphics4::VertexStructure& structure)
{
    structure.add("vertexPosition", VertexData::Float2);
    // Three floats: u, v, and the vertex's alpha, which rides in the third component.
    structure.add("texPosition", VertexData::Float3);
}

void PainterAlpha::setShaders(kha::graphics4::PipelineState& state)
{
    state.vertexShader = kha::Shaders::vertex("simpleAlpha_vert");
    state.fragmentShader = kha::Shaders::fragment("simpleAlpha_frag");
}

} // namespace com::gEngine::painters
