/*
 * Turns a PipelineState's fields into GL objects and state. compile attaches two compiled shaders
 * and binds each vertex element to a running attribute location before linking. It then rejects
 * shaders that pin a different location and gives every active 2D sampler a texture unit. apply
 * makes the program current and sets blending, culling and depth through the current device's
 * GlState cache. The getters look names up in the linked program and return defaults before
 * compile or after delete_.
 */
#include "kha/graphics4/PipelineState.h"

#include "kha/GpuDevice.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <epoxy/gl.h>

namespace kha::graphics4
{

namespace
{

// Undefined takes the default of its side: one for a source, zero for a destination.
GLenum glFactorOf(BlendingFactor factor, GLenum undefined)
{
    switch (factor)
    {
    case BlendingFactor::Undefined:
        return undefined;
    case BlendingFactor::BlendOne:
        return GL_ONE;
    case BlendingFactor::BlendZero:
        return GL_ZERO;
    case BlendingFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case BlendingFactor::DestinationAlpha:
        return GL_DST_ALPHA;
    case BlendingFactor::InverseSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendingFactor::InverseDestinationAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendingFactor::SourceColor:
        return GL_SRC_COLOR;
    case BlendingFactor::DestinationColor:
        return GL_DST_COLOR;
    case BlendingFactor::InverseSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendingFactor::InverseDestinationColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached only for a value outside the listed enumerators, which is then treated like
    // Undefined.
    return undefined;
}

GLenum glOperationOf(BlendingOperation operation)
{
    switch (operation)
    {
    case BlendingOperation::Add:
        return GL_FUNC_ADD;
    case BlendingOperation::Subtract:
        return GL_FUNC_SUBTRACT;
    case BlendingOperation::ReverseSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BlendingOperation::Min:
        return GL_MIN;
    case BlendingOperation::Max:
        return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum glCompareOf(CompareMode mode)
{
    switch (mode)
    {
    case CompareMode::Always:
        return GL_ALWAYS;
    case CompareMode::Never:
        return GL_NEVER;
    case CompareMode::Equal:
        return GL_EQUAL;
    case CompareMode::NotEqual:
        return GL_NOTEQUAL;
    case CompareMode::Less:
        return GL_LESS;
    case CompareMode::LessEqual:
        return GL_LEQUAL;
    case CompareMode::Greater:
        return GL_GREATER;
    case CompareMode::GreaterEqual:
        return GL_GEQUAL;
    }
    return GL_ALWAYS;
}

// Only these 2D sampler types get a texture unit; any other sampler type gets none, and
// getTextureUnit reports -1 for it.
bool isSampler(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
        return true;
    default:
        return false;
    }
}

internal::GlState& glState()
{
    return GpuDevice::current("pipelines need a GL context").glState();
}

std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator; at least one byte is allocated so a zero length
    // still gives a writable buffer.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // Going through c_str() keeps only the text before the first NUL, which drops the terminator
    // GL wrote.
    return log.c_str();
}

} // namespace

void PipelineState::compile()
{
    const std::string vertexName = vertexShader ? vertexShader->name() : "null";
    const std::string fragmentName = fragmentShader ? fragmentShader->name() : "null";
    const std::string shaders = "pipeline of " + vertexName + " and " + fragmentName;
    // A shader whose GL object is 0 counts as missing too, like a null pointer.
    if (!vertexShader || !fragmentShader || vertexShader->shader() == 0 || fragmentShader->shader() == 0)
    {
        throw lang::Error("Cannot compile the " + shaders + ": a shader is missing");
    }
    // The new program stays local until the end, so a failed link leaves the previous mProgram and
    // its texture units untouched.
    GlObject program = GlObject::make(GlObject::Kind::Program);
    glAttachShader(program.get(), vertexShader->shader());
    glAttachShader(program.get(), fragmentShader->shader());
    std::vector<std::string> names;
    for (const VertexStructure& structure : inputLayout)
    {
        for (const VertexElement& element : structure.elements)
        {
            // Locations run across every element of every structure in order: with structures
            // {pos, uv} and {color}, pos gets 0, uv 1 and color 2. The bindings must be set before
            // glLinkProgram, because they take effect at link time.
            glBindAttribLocation(program.get(), static_cast<GLuint>(names.size()), element.name.c_str());
            names.push_back(element.name);
        }
    }
    glLinkProgram(program.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        throw lang::Error("Cannot link the " + shaders + ": " + programLog(program.get()));
    }
    for (size_t k = 0; k < names.size(); ++k)
    {
        const GLint location = glGetAttribLocation(program.get(), names[k].c_str());
        // -1 means the input is unused by the shader and is accepted. Any other mismatch means the
        // shader fixed its own location.
        if (location >= 0 && static_cast<size_t>(location) != k)
        {
            throw lang::Error(lang::cat("The ", shaders, " fixes input ", names[k], " at location ", location,
                                        "; inputs bind by name and must not set a location"));
        }
    }

    mTextureUnits.clear();
    glState().addProgram(program);
    // The program must be current, because glUniform1i below sets the sampler uniforms of the
    // current program.
    glState().useProgram(program.get());
    GLint uniforms = 0;
    glGetProgramiv(program.get(), GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint index = 0; index < uniforms; ++index)
    {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.get(), static_cast<GLuint>(index), sizeof(name), nullptr, &size, &type, name);
        if (isSampler(type))
        {
            // Units follow the order in which GL lists active uniforms: the first sampler found
            // gets 0, the next 1.
            const auto unit = static_cast<int32_t>(mTextureUnits.size());
            glUniform1i(glGetUniformLocation(program.get(), name), unit);
            mTextureUnits[name] = unit;
        }
    }
    mProgram = std::move(program);
}

ConstantLocation PipelineState::getConstantLocation(const std::string& name) const
{
    if (!mProgram)
    {
        // A default location, returned before compile or after delete_.
        return {};
    }
    return {glGetUniformLocation(mProgram.get(), name.c_str()), mProgram.get(), mProgram.serial()};
}

TextureUnit PipelineState::getTextureUnit(const std::string& name) const
{
    const auto found = mTextureUnits.find(name);
    // Unknown names, and every name after delete_ clears the map, give unit -1.
    return {found == mTextureUnits.end() ? -1 : found->second};
}

void PipelineState::delete_()
{
    mProgram.reset();
    mTextureUnits.clear();
}

void PipelineState::apply() const
{
    internal::GlState& state = glState();
    state.useProgram(mProgram.get());
    // Blending stays enabled. The default one/zero factors with add compute src*1 + dst*0, which
    // writes the source unchanged.
    state.setEnabled(internal::Capability::Blend, true);
    state.setBlending({glFactorOf(blendSource, GL_ONE), glFactorOf(blendDestination, GL_ZERO),
                       glFactorOf(alphaBlendSource, GL_ONE), glFactorOf(alphaBlendDestination, GL_ZERO),
                       glOperationOf(blendOperation), glOperationOf(alphaBlendOperation)});
    state.setEnabled(internal::Capability::CullFace, cullMode != CullMode::None);
    if (cullMode != CullMode::None)
    {
        // Front faces are counter-clockwise, so Clockwise culls GL_BACK (the clockwise triangles),
        // and any other non-None mode culls the counter-clockwise ones.
        state.setCullFace(GL_CCW, cullMode == CullMode::Clockwise ? GL_BACK : GL_FRONT);
    }
    // Always with depthWrite still enables the test, because GL writes no depth while the depth
    // test is disabled; the test then runs with GL_ALWAYS.
    const bool depthTest = depthMode != CompareMode::Always || depthWrite;
    state.setEnabled(internal::Capability::DepthTest, depthTest);
    if (depthTest)
    {
        state.setDepthFunc(glCompareOf(depthMode));
    }
    // The mask is set in both cases, so a pipeline without depthWrite stops depth writes left on
    // by an earlier one.
    state.setDepthMask(depthWrite);
}

} // namespace kha::graphics4
