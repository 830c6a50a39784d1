#pragma once

#include "kha/GlObject.h"

#include <string>

namespace kha::graphics4
{

// A compiled GLSL shader stage. A source without a #version line gets "#version 330 core" in front.
// Compilation failure raises an error naming the shader and giving the compiler's log.
class Shader
{
public:
    enum class Stage
    {
        Vertex,
        Fragment,
    };

    Shader(Stage stage, const std::string& source, const std::string& name);
    virtual ~Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    Stage stage() const { return mStage; }
    const std::string& name() const { return mName; }
    uint32_t shader() const { return mShader.get(); }
    void delete_();

private:
    Stage mStage;
    std::string mName;
    GlObject mShader;
};

} // namespace kha::graphics4
