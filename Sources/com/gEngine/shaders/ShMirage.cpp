/*
 * Gives ShMirage its shader pair and feeds the fragment shader the global time on every draw.
 * getConstantLocations stores the "time" location that setParameter later writes to, so it must
 * run first on the pipeline.
 */
#include "com/gEngine/shaders/ShMirage.h"

#include "com/TimeManager.h"
#include "kha/Shaders.h"
#include "kha/graphics4/Graphics.h"
#include "kha/graphics4/PipelineState.h"

namespace com::gEngine::shaders
{

std::shared_ptr<ShMirage> ShMirage::create(const display::Blend& blend)
{
    return Painter::create<ShMirage>(true, blend);
}

void ShMirage::getConstantLocations(kha::graphics4::PipelineState& state)
{
    Painter::getConstantLocations(state);
    // The base locations are fetched first; this adds the one constant the mirage shader declares.
    time = state.getConstantLocation("time");
}

void ShMirage::setShaders(kha::graphics4::PipelineState& state)
{
    state.vertexShader = kha::Shaders::vertex("simple_vert");
    state.fragmentShader = kha::Shaders::fragment("mirage_frag");
}

void ShMirage::setParameter(kha::graphics4::Graphics& g)
{
    Painter::setParameter(g);
    // The time is narrowed to float on each draw, so the wobble moves on every frame.
    g.setFloat(time, static_cast<float>(TimeManager::time));
}

} // namespace com::gEngine::shaders
