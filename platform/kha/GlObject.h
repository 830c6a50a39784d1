#pragma once

#include <cstddef>
#include <cstdint>

namespace kha
{

// Owns one OpenGL object name and frees it once. Move-only: a GL name is never copied.
//
// The name is freed only while the context it was made in is still alive (a test may tear down the device
// before the last image goes); after that the context took the object with it.
class GlObject
{
public:
    enum class Kind
    {
        Texture,
        Buffer,
        VertexArray,
        Framebuffer,
        Renderbuffer,
        Program,
        Shader,
        Sampler,
    };

    GlObject() = default;
    GlObject(Kind kind, uint32_t name);
    ~GlObject();
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& other) noexcept;
    GlObject& operator=(GlObject&& other) noexcept;

    // Makes a new object of the kind (glGen* / glCreate*) in the current context.
    static GlObject make(Kind kind);

    uint32_t get() const { return mName; }
    // A number no other GL object of the process gets, where GL hands a freed name out again; 0 without a name.
    uint64_t serial() const { return mSerial; }
    // GL objects alive now, of every kind (tests check that a state change gives back what it made).
    static int64_t liveCount() { return sLive; }
    // Those of one kind.
    static int64_t liveCount(Kind kind) { return sLiveByKind[static_cast<std::size_t>(kind)]; }
    explicit operator bool() const { return mName != 0; }
    void reset();

private:
    static inline uint64_t sLastSerial = 0;
    static inline int64_t sLive = 0;
    static inline int64_t sLiveByKind[static_cast<std::size_t>(Kind::Sampler) + 1] = {};

    Kind mKind = Kind::Texture;
    uint32_t mName = 0;
    uint64_t mSerial = 0;
    uint64_t mContext = 0;
};

} // namespace kha
