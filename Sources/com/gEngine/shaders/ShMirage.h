#pragma once

#include "com/gEngine/painters/Painter.h"

#include <memory>

namespace com::gEngine::shaders
{

// A filter pass that wobbles its picture over time: it samples at (u + v * 0.003 * sin(6 t) * sin(3 t), v)
// with t = TimeManager::time in seconds, so rows shift sideways more the lower they are. Released at the
// next state change like every painter made with autoDestroy.
class ShMirage : public painters::Painter
{
public:
    // Location of the shader constant "time".
    kha::graphics4::ConstantLocation time;

    static std::shared_ptr<ShMirage> create(const display::Blend& blend = display::Blend::blendDefault());

protected:
    void getConstantLocations(kha::graphics4::PipelineState& state) override;
    void setShaders(kha::graphics4::PipelineState& state) override;
    void setParameter(kha::graphics4::Graphics& g) override;
};

} // namespace com::gEngine::shaders
