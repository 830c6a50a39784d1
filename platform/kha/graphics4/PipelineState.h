#pragma once

#include "kha/GlObject.h"
#include "kha/graphics4/BlendingFactor.h"
#include "kha/graphics4/BlendingOperation.h"
#include "kha/graphics4/CompareMode.h"
#include "kha/graphics4/ConstantLocation.h"
#include "kha/graphics4/CullMode.h"
#include "kha/graphics4/FragmentShader.h"
#include "kha/graphics4/TextureUnit.h"
#include "kha/graphics4/VertexShader.h"
#include "kha/graphics4/VertexStructure.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kha::graphics4
{

// Shaders, vertex layout and fixed-function state of a draw. Set the fields, then compile.
//
// compile links the program with each element of inputLayout[0] bound, by name, to the attribute location
// of its index, and gives each sampler uniform its own texture unit in declaration order. Defaults: blend
// one/zero with add, no culling, no depth test or write.
class PipelineState
{
public:
    std::vector<VertexStructure> inputLayout;
    std::shared_ptr<VertexShader> vertexShader;
    std::shared_ptr<FragmentShader> fragmentShader;
    BlendingFactor blendSource = BlendingFactor::BlendOne;
    BlendingFactor blendDestination = BlendingFactor::BlendZero;
    BlendingOperation blendOperation = BlendingOperation::Add;
    BlendingFactor alphaBlendSource = BlendingFactor::BlendOne;
    BlendingFactor alphaBlendDestination = BlendingFactor::BlendZero;
    BlendingOperation alphaBlendOperation = BlendingOperation::Add;
    CullMode cullMode = CullMode::None;
    bool depthWrite = false;
    CompareMode depthMode = CompareMode::Always;

    PipelineState() = default;
    PipelineState(const PipelineState&) = delete;
    PipelineState& operator=(const PipelineState&) = delete;

    // Links the program. Raises an error naming both shaders when a shader is missing or linking fails.
    void compile();
    ConstantLocation getConstantLocation(const std::string& name) const;
    TextureUnit getTextureUnit(const std::string& name) const;
    void delete_();

    bool isCompiled() const { return static_cast<bool>(mProgram); }
    uint32_t program() const { return mProgram.get(); }
    // Makes the program current and applies blending, culling and depth state.
    void apply() const;

private:
    GlObject mProgram;
    std::map<std::string, int32_t> mTextureUnits;
};

} // namespace kha::graphics4
