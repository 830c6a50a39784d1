#pragma once

#include "com/gEngine/display/Blend.h"
#include "extraSwf/display/Sprite.h"
#include "extraSwf/display/SwfPainter.h"
#include "extraSwf/display/SwfPainterColorTransform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// Clip painters that hand each draw they are given to a sink instead of drawing it, for checks and hashes of what
// clips draw.
namespace swftest
{

// What one draw of a clip painter is given. Slots 0 to 2 are the simple painters of each blend, 3 to 5 the colour
// transform painters; the matrix is stored column by column.
struct PainterDraw
{
    int32_t slot = 0;
    std::array<float, 16> matrix{};
    const kha::graphics4::VertexBuffer* mesh = nullptr;
    std::optional<extraSwf::swfDecoder::format::ColorTerms> colorAdd;
    std::optional<extraSwf::swfDecoder::format::ColorTerms> colorMul;

    bool colored() const { return slot >= 3; }
    bool operator==(const PainterDraw&) const = default;
};

inline PainterDraw painterDraw(int32_t slot, const kha::math::FastMatrix4& m, const kha::graphics4::VertexBuffer* mesh)
{
    PainterDraw draw{slot, {}, mesh, std::nullopt, std::nullopt};
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            draw.matrix[static_cast<std::size_t>(4 * c + r)] = m.get(c, r);
        }
    }
    return draw;
}

using DrawSink = std::function<void(const PainterDraw&)>;

template <class Painter> class RecordingPainter : public Painter
{
public:
    RecordingPainter(const com::gEngine::display::Blend& preset, int32_t slot, DrawSink sink)
        : Painter(preset), mSlot(slot), mSink(std::move(sink))
    {
    }

    void render(bool, const com::helpers::MinMax*) override
    {
        if (this->counter == 0)
        {
            return;
        }
        this->counter = 0;
        PainterDraw draw = painterDraw(mSlot, this->matrix, this->vertexBuffer.get());
        if constexpr (std::is_same_v<Painter, extraSwf::display::SwfPainterColorTransform>)
        {
            draw.colorAdd = this->colorAdd;
            draw.colorMul = this->colorMul;
        }
        mSink(draw);
    }

private:
    int32_t mSlot;
    DrawSink mSink;
};

// Puts recording painters in every clip painter slot, for the rest of the run or until Sprite::resetPainters.
inline void installRecordingPainters(const DrawSink& sink)
{
    using extraSwf::display::Sprite;
    const com::gEngine::display::Blend blends[3] = {com::gEngine::display::Blend::blendDefault(),
                                                    com::gEngine::display::Blend::blendNone(),
                                                    com::gEngine::display::Blend::blendAdd()};
    for (int32_t k = 0; k < 3; ++k)
    {
        const auto at = static_cast<std::size_t>(k);
        Sprite::simplePainters[at] =
            std::make_shared<RecordingPainter<extraSwf::display::SwfPainter>>(blends[k], k, sink);
        Sprite::colorPainters[at] =
            std::make_shared<RecordingPainter<extraSwf::display::SwfPainterColorTransform>>(blends[k], 3 + k, sink);
    }
    Sprite::paintersInitialized = true;
}

} // namespace swftest
