/*
 * Gives PainterColorTransform its vertex layout and its shader pair. The four attributes add up to
 * 2 + 2 + 4 + 4 = 12 floats per vertex, matching the dataPerVertex its constructor sets, so a
 * change to either must keep both in step.
 */
#include "com/gEngine/painters/PainterColorTransform.h"

#include "kha/Shaders.h"
#include "kha/graphics4/PipelineState.h"
#include "kha/graphics4/VertexStructure.h"

namespace com::gEngine::painters
{

using kha::graphics4::VertexData;

void PainterColorTransform::defineVertexStructure(kha::graphics4::VertexStructure& structure)
{
    structure.add("vertexPosition", VertexData::Float2);
    structure.add("texPosition", VertexData::Float2);
    // The order of the add calls is the order of the floats within each vertex, so the code that
    // writes vertices must follow it.
    structure.add("colorMul", VertexData::Float4);
    structure.add("colorAdd", VertexData::Float4);
}

void PainterColorTransform::setShaders(kha::graphics4::PipelineState& state)
{
    state.vertexShader = kha::Shaders::vertex("simpleColorTransformation_vert");
    state.fragmentShader = kha::Shaders::fragment("simpleColorTransformation_frag");
}

} // namespace com::gEngine::painters
