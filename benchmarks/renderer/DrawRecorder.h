#pragma once

#include "Hash.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace bench
{

// Hashes what reaches the GL while it lives: the bytes of every buffer upload, and every draw, clear and blit with
// the state in effect for it, read back from the GL at that moment (the program's code and every uniform's value,
// the textures and sampling of the units its samplers read, the indices and vertex values it reads, the target and
// viewport, blending, scissor, depth, stencil, culling and the colour mask). Only what the call relies on enters,
// never the GL calls that set it: a build that sets a state less often hashes the same, one that leaves a wrong
// state does not. Targets, textures and uploaded buffers are hashed as the order in which their GL names first
// appear, so that two builds that create their objects in another order still compare.
//
// It takes over libepoxy's dispatch pointers of the hooked calls (glBufferData, glBufferSubData, glDrawElements,
// glClear, glBlitFramebuffer) and gives them back when destroyed. One recorder at a time, on the thread of the GL
// context.
class DrawRecorder
{
public:
    struct FrameRecord
    {
        uint64_t hash = 0;
        int32_t draws = 0;
        int64_t uploadedBytes = 0;
    };

    DrawRecorder();
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    void addPixels(const std::vector<uint8_t>& pixels);
    // What the frame recorded; the next frame starts empty.
    FrameRecord endFrame();

private:
    enum class Kind
    {
        Buffer,
        Framebuffer,
        Texture
    };

    // The GL entry points that take the place of libepoxy's; they reach the recorder in use.
    friend struct Hooks;
    static DrawRecorder* sActive;

    void addName(Kind kind, uint32_t name);
    // The first count (up to 4) values of a GL parameter.
    void addIntegers(uint32_t parameter, int count);
    void addFloats(uint32_t parameter, int count);
    void addUpload(uint32_t target, int64_t offset, int64_t size, const void* data);
    void addProgram();
    void addUniform(uint32_t program, uint32_t index);
    void addTextureUnit(int32_t unit);
    void addVertexInput(int32_t count, uint32_t type, uintptr_t offset);
    void addAttribute(uint32_t attribute, int64_t vertices);
    void addScissor();
    void addRasterState();

    Hash mFrame;
    int32_t mDraws = 0;
    int64_t mUploadedBytes = 0;
    std::map<std::pair<Kind, uint32_t>, uint64_t> mOrdinals;
};

} // namespace bench
