#pragma once

#include "authoring/Canvas.h"
#include "authoring/Movie.h"

#include <vector>

namespace generator
{

// Draws frames of one timeline of a movie side by side, for looking at the art. Child clips show the frame
// they would have reached had they played since the parent's frame 0 (looping), which is close enough for
// art; colour transforms apply their alpha multiplier.
class MoviePreview
{
public:
    struct View
    {
        int32_t timeline = -1; // -1: main timeline
        double originX = 0;    // where the movie's origin lies in a cell, pixels
        double originY = 0;
        double scale = 1;
        int32_t cellWidth = 256;
        int32_t cellHeight = 256;
        authoring::Rgba background{40, 60, 90, 255};
        // Clips (character ids) left out, as the game hides its markers.
        std::vector<int32_t> hiddenClips = {};
    };

    explicit MoviePreview(const authoring::Movie& movie);
    authoring::Canvas sheet(const View& view, const std::vector<int32_t>& frames) const;
    // One frame in one cell.
    authoring::Canvas frame(const View& view, int32_t index) const;
    int32_t frameCount(int32_t timeline) const;

private:
    void draw(authoring::Canvas& canvas, const View& view, int32_t timeline, int32_t frame, const authoring::Affine& m,
              double alpha, int32_t depth) const;

    const authoring::Movie& mMovie;
};

} // namespace generator
