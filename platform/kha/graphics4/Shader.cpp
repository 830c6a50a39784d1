/*
 * Compiles one GLSL stage as soon as it is constructed. A "#version 330 core" line is put in front
 * when the source has none, and a failed compile throws with the shader's name and GL's info log.
 */
#include "kha/graphics4/Shader.h"

#include "lang/Error.h"

#include <epoxy/gl.h>

#include <vector>

namespace kha::graphics4
{

Shader::Shader(Stage stage, const std::string& source, const std::string& name) : mStage(stage), mName(name)
{
    // Any occurrence of "#version" counts, even one inside a comment.
    const bool hasVersion = source.find("#version") != std::string::npos;
    const std::string text = hasVersion ? source : "#version 330 core\n" + source;
    mShader = GlObject(GlObject::Kind::Shader,
                       glCreateShader(stage == Stage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER));
    const char* pointer = text.c_str();
    const GLint length = static_cast<GLint>(text.size());
    glShaderSource(mShader.get(), 1, &pointer, &length);
    glCompileShader(mShader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(mShader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        GLint logLength = 0;
        glGetShaderiv(mShader.get(), GL_INFO_LOG_LENGTH, &logLength);
        // At least one byte is allocated, so log.data() is always a terminated string even when GL
        // reports no log.
        std::vector<char> log(static_cast<size_t>(logLength > 0 ? logLength : 1), '\0');
        glGetShaderInfoLog(mShader.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        throw lang::Error("Shader " + name + " failed to compile: " + std::string(log.data()));
    }
}

void Shader::delete_()
{
    mShader.reset();
}

} // namespace kha::graphics4
