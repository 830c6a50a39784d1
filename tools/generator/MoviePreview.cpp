/*
 * Rasterises frames of a movie's timelines onto Canvas objects. draw replays the chosen timeline
 * through TimelineFrames and picks a frame. It fills each shape's paths with the accumulated
 * transform and alpha, and recurses into child clips with the same frame number. frame renders one
 * cell, and sheet lays several cells side by side.
 */
#include "generator/MoviePreview.h"

#include "authoring/TimelineFrames.h"

#include <algorithm>

namespace generator
{

using authoring::Affine;
using authoring::TimelineFrames;

MoviePreview::MoviePreview(const authoring::Movie& movie) : mMovie(movie) {}

namespace
{

TimelineFrames framesOf(const authoring::Movie& movie, int32_t timeline)
{
    const authoring::Timeline& t = timeline < 0 ? movie.main() : *movie.sprite(timeline);
    // A character counts as a clip when the movie defines a sprite with its id.
    return TimelineFrames(t, [&](int32_t id) { return movie.sprite(id) != nullptr; });
}

} // namespace

int32_t MoviePreview::frameCount(int32_t timeline) const
{
    return static_cast<int32_t>(framesOf(mMovie, timeline).frames().size());
}

void MoviePreview::draw(authoring::Canvas& canvas, const View& view, int32_t timeline, int32_t frame, const Affine& m,
                        double alpha, int32_t depth) const
{
    // The timeline is replayed on every call, including each recursive call for a child clip.
    TimelineFrames frames = framesOf(mMovie, timeline);
    // Recursion stops past nesting depth 8, so a clip that contains itself cannot recurse without
    // end.
    if (frames.frames().empty() || depth > 8)
    {
        return;
    }
    // The frame number wraps by the timeline's length, so a child clip with 4 frames shows its
    // frame 2 at parent frame 6.
    const auto& f = frames.frames()[static_cast<size_t>(frame) % frames.frames().size()];
    for (const auto& item : f.items)
    {
        const authoring::Matrix& p = item.matrix;
        // Translations are in twips and are divided by 20 to get pixels; a missing scale or rotate
        // part defaults to the identity.
        Affine local{p.hasScale ? p.sx : 1.0,
                     p.hasRotate ? p.rs0 : 0.0,
                     p.hasRotate ? p.rs1 : 0.0,
                     p.hasScale ? p.sy : 1.0,
                     p.tx / 20.0,
                     p.ty / 20.0};
        Affine combined = local.then(m);
        if (item.clip)
        {
            if (std::find(view.hiddenClips.begin(), view.hiddenClips.end(), item.id) == view.hiddenClips.end())
            {
                draw(canvas, view, item.id, frame, combined, alpha, depth + 1);
            }
            continue;
        }
        const authoring::Shape* shape = mMovie.shape(item.id);
        if (!shape)
        {
            continue;
        }
        double a = alpha;
        if (item.colorTransform && item.colorTransform->mult)
        {
            // Only the alpha multiplier is used, with 256 as opaque, clamped to [0, 1]. It applies
            // to this shape only; child clips get the inherited alpha alone.
            a *= std::clamp((*item.colorTransform->mult)[3] / 256.0, 0.0, 1.0);
        }
        for (size_t i = 0; i < shape->paths().size(); ++i)
        {
            int32_t fill = shape->pathFills()[i];
            // Fill indices are 1-based; 0 means the path has no fill.
            if (fill <= 0)
            {
                continue;
            }
            const auto& style = shape->fillStyles()[static_cast<size_t>(fill - 1)];
            // A linear gradient is drawn as the average of its two end colours, with the first
            // colour's alpha.
            authoring::Rgba c =
                style.linear
                    ? authoring::Rgba{static_cast<uint8_t>((style.color.r + style.color1.r) / 2),
                                      static_cast<uint8_t>((style.color.g + style.color1.g) / 2),
                                      static_cast<uint8_t>((style.color.b + style.color1.b) / 2), style.color.a}
                    : style.color;
            c.a = static_cast<uint8_t>(c.a * a);
            canvas.fill(shape->paths()[i], c, combined);
        }
    }
}

authoring::Canvas MoviePreview::frame(const View& view, int32_t index) const
{
    authoring::Canvas cell(view.cellWidth, view.cellHeight, view.background);
    draw(cell, view, view.timeline, index, {view.scale, 0, 0, view.scale, view.originX, view.originY}, 1.0, 0);
    return cell;
}

authoring::Canvas MoviePreview::sheet(const View& view, const std::vector<int32_t>& frames) const
{
    authoring::Canvas c(view.cellWidth * static_cast<int32_t>(std::max<size_t>(frames.size(), 1)), view.cellHeight,
                        view.background);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // Each frame in a canvas of its own, so art reaching outside its cell does not spill into the next.
        const authoring::Canvas cell = frame(view, frames[i]);
        const auto x0 = static_cast<int32_t>(i) * view.cellWidth;
        for (int32_t y = 0; y < view.cellHeight; ++y)
        {
            for (int32_t x = 0; x < view.cellWidth; ++x)
            {
                // Column 0 of each cell is painted opaque black as a divider.
                c.set(x0 + x, y, x == 0 ? authoring::Rgba{0, 0, 0, 255} : cell.get(x, y));
            }
        }
    }
    return c;
}

} // namespace generator
