/*
 * Checks a built movie against rules before it is written. checkMovie always runs the generic
 * rules, then one set of rules chosen by the file name. Checker keeps the file name for messages
 * and caches each timeline's TimelineFrames replay by id, with -1 for the main timeline. Any
 * broken rule or replay error is thrown as a lang::Error prefixed with the file name. Some rules
 * render the main timeline through MoviePreview and measure its pixels.
 */
#include "generator/MovieRules.h"

#include "authoring/TimelineFrames.h"
#include "generator/MoviePreview.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace generator
{

using authoring::Movie;
using authoring::Timeline;
using authoring::TimelineFrames;

namespace
{

class Checker
{
public:
    Checker(const std::string& file, const Movie& movie) : mFile(file), mMovie(movie) {}

    [[noreturn]] void fail(const std::string& rule) const { throw lang::Error(mFile + ": " + rule); }

    void require(bool ok, const std::string& rule) const
    {
        if (!ok)
        {
            fail(rule);
        }
    }

    // The frames of the main timeline (id -1) or of a clip.
    const TimelineFrames& frames(int32_t id)
    {
        // Each timeline is replayed once and cached; references returned from the map stay valid
        // as more timelines are added.
        auto it = mFrames.find(id);
        if (it != mFrames.end())
        {
            return *it->second;
        }
        const Timeline* t = id < 0 ? &mMovie.main() : mMovie.sprite(id);
        // An undefined clip id fails here, before the pointer is dereferenced.
        require(t != nullptr, lang::cat("clip ", id, " is not defined"));
        try
        {
            auto f = std::make_unique<TimelineFrames>(*t, [this](int32_t c) { return mMovie.sprite(c) != nullptr; });
            return *mFrames.emplace(id, std::move(f)).first->second;
        }
        catch (const lang::Error& e)
        {
            // A replay error, such as removing an empty depth, is rethrown with the timeline's
            // name. fail never returns, so nothing is returned after it.
            fail(lang::cat(name(id), ": ", e.what()));
        }
    }

    std::string name(int32_t id) const { return id < 0 ? std::string("main timeline") : lang::cat("clip ", id); }

    void generic()
    {
        // The frame rate is stored times 256, so 30 frames a second is 7680.
        require(mMovie.frameRate() == 30 * 256, "the frame rate must be 30 frames a second");
        std::vector<int32_t> timelines{-1};
        for (const Movie::Definition& d : mMovie.definitions())
        {
            if (std::holds_alternative<Timeline>(d.body))
            {
                timelines.push_back(d.id);
            }
        }
        for (int32_t id : timelines)
        {
            const Timeline& t = id < 0 ? mMovie.main() : *mMovie.sprite(id);
            for (const Timeline::Tag& tag : t.tags())
            {
                if (tag.kind != Timeline::Tag::Kind::Place)
                {
                    continue;
                }
                const Timeline::Place& p = tag.place;
                require(!p.id || p.matrix, lang::cat(name(id), ": a placement of character ", *p.id, " has no matrix"));
                // A matrix with a rotate part must also have its scale part.
                require(!p.matrix || !p.matrix->hasRotate || p.matrix->hasScale,
                        lang::cat(name(id), ": a rotation at depth ", p.depth, " is written without its scale part"));
                require(!p.id || mMovie.shape(*p.id) || mMovie.sprite(*p.id),
                        lang::cat(name(id), ": character ", *p.id, " is placed but not defined"));
            }
            const TimelineFrames& f = frames(id);
            require(!f.frames().empty(), name(id) + " has no frames");
            std::set<std::string> seen;
            for (const auto& l : f.labels())
            {
                // set::insert returns false for a name already seen, so a label repeated anywhere
                // in the timeline fails.
                require(seen.insert(l.name).second, lang::cat(name(id), ": label \"", l.name, "\" appears twice"));
            }
            // Clips of frame 0 stay at their depth with their symbol, or a jump would rebuild them.
            for (const auto& clip : f.frames()[0].clips)
            {
                // Every clip of frame 0 must appear in each later frame at the same depth with the
                // same character id.
                for (size_t k = 1; k < f.frames().size(); ++k)
                {
                    const auto& cs = f.frames()[k].clips;
                    bool kept = std::any_of(cs.begin(), cs.end(),
                                            [&](const auto& c) { return c.depth == clip.depth && c.id == clip.id; });
                    require(kept, lang::cat(name(id), ": clip \"", clip.name, "\" at depth ", clip.depth,
                                            " is gone in frame ", k));
                }
            }
        }
    }

    std::vector<std::string> labelNames(int32_t id)
    {
        std::vector<std::string> names;
        for (const auto& l : frames(id).labels())
        {
            names.push_back(l.name);
        }
        return names;
    }

    void labels(int32_t id, const std::vector<std::string>& expected, const std::string& what)
    {
        std::vector<std::string> names = labelNames(id);
        for (const std::string& l : expected)
        {
            // Missing labels are reported one by one first; the final comparison then also catches
            // extra labels and a wrong order.
            require(std::find(names.begin(), names.end(), l) != names.end(),
                    lang::cat(what, " lacks the label \"", l, "\""));
        }
        require(names == expected, lang::cat(what, " must have exactly the labels ", join(expected), " in that order"));
    }

    static std::string join(const std::vector<std::string>& v)
    {
        std::string s;
        for (const std::string& x : v)
        {
            s += (s.empty() ? "" : ", ") + x;
        }
        return s;
    }

    // The first clip placed in frame 0 of the main timeline, which the game takes as children[0].
    const TimelineFrames::Instance& firstClip(const std::string& what, bool atIdentity)
    {
        const auto& clips = frames(-1).frames()[0].clips;
        require(!clips.empty(), "the main timeline's frame 0 places no clip (" + what + ")");
        require(!atIdentity || clips[0].matrix.isIdentity(), "the " + what + " must be placed at the identity");
        return clips[0];
    }

    // Finds a child clip by instance name in one frame of a clip. It returns nullptr when that
    // frame does not exist or holds no such clip.
    const TimelineFrames::Instance* child(int32_t clip, const std::string& childName, size_t frame = 0)
    {
        const auto& fs = frames(clip).frames();
        if (frame >= fs.size())
        {
            return nullptr;
        }
        for (const auto& c : fs[frame].clips)
        {
            if (c.name == childName)
            {
                return &c;
            }
        }
        return nullptr;
    }

    void crab()
    {
        const auto& body = firstClip("body clip", true);
        labels(body.id, {"idle", "woosh_izq", "loop_izq", "end_izq", "woosh_der", "loop_der", "end_der"},
               "the body clip");
        for (const char* part :
             {"head", "cara", "brazo1", "brazo2", "pinza1", "pinza2", "pata1", "pata2", "pata3", "pata4"})
        {
            const auto* p = child(body.id, part);
            require(p != nullptr, lang::cat("the body clip lacks the part \"", part, "\""));
            // Each part needs at least three frames, one per skin.
            require(frames(p->id).frames().size() >= 3,
                    lang::cat("the part \"", part, "\" needs a frame per skin (3)"));
        }
        const auto* head = child(body.id, "head");
        int32_t jet = 0;
        // Each of the head's skin frames 0 to 2 must hold both jet children, and all six must use
        // one character id; a jet of 0 means none has been seen yet.
        for (size_t skin = 0; skin < 3; ++skin)
        {
            for (const char* j : {"jetL", "jetR"})
            {
                const auto* c = child(head->id, j, skin);
                require(c != nullptr, lang::cat("the head lacks \"", j, "\" in skin frame ", skin));
                require(jet == 0 || jet == c->id, "both jets must use the same jet clip");
                jet = c->id;
            }
        }
        labels(jet, {"idle", "start", "loop", "end"}, "the jet clip");
    }

    void pattern(bool test)
    {
        const auto& container = firstClip("marker container", true);
        const auto& markers = frames(container.id).frames()[0].clips;
        require(!markers.empty(), "the marker container holds no marker");
        for (const auto& m : markers)
        {
            std::string what = "marker \"" + m.name + "\" at depth " + std::to_string(m.depth);
            // The test obstacle accepts any marker name; other pattern files need collision or
            // garbage.
            require(test || m.name == "collision" || m.name == "garbage", what + " must be named collision or garbage");
            require(!m.matrix.hasRotate, what + " must not be rotated or skewed");
            require(!m.matrix.hasScale || (m.matrix.sx > 0 && m.matrix.sy > 0), what + " must have a positive scale");
            const auto& inner = frames(m.id).frames()[0].items;
            require(!inner.empty(), what + " has no rectangle");
            for (const auto& item : inner)
            {
                const authoring::Shape* s = mMovie.shape(item.id);
                require(s != nullptr, what + " must hold shapes only");
                require(item.matrix.isIdentity(), what + ": its rectangle must be placed at the identity");
                // The declared bounds must equal the extents of the drawn paths, so the bounds can
                // stand for the rectangle in the checks below.
                require(s->bounds() == extents(*s), what + ": its shape bounds must equal the rectangle");
                // The right edge in pixels is the marker's translation plus the scaled xMax, both
                // in twips, divided by 20. With tx = 20000, xMax = 2000 and no scale, it is 1100.
                double right = (m.matrix.tx + s->bounds().xMax * (m.matrix.hasScale ? m.matrix.sx : 1.0)) / 20.0;
                require(right <= 1300, what + " reaches beyond x = 1300");
                require(m.matrix.tx >= 0 && m.matrix.ty >= 0, what + " must lie at x >= 0 and y >= 0");
            }
        }
        // Runs only after every marker has passed the checks above.
        artCoversCollisionMarkers(container.id, markers);
    }

    // The game hides the markers: what stops the crab must be drawn, every pixel of the box on the screen.
    void artCoversCollisionMarkers(int32_t container, const std::vector<TimelineFrames::Instance>& markers)
    {
        MoviePreview::View view;
        view.cellWidth = 1300;
        view.cellHeight = 720;
        view.background = {0, 0, 0, 0};
        // Hiding the marker container means only the art can make pixels opaque on the transparent
        // background.
        view.hiddenClips = {container};
        const authoring::Canvas art = MoviePreview(mMovie).frame(view, 0);
        for (const auto& m : markers)
        {
            if (m.name != "collision")
            {
                continue;
            }
            // Only the marker's first rectangle is tested.
            const authoring::Rect r = mMovie.shape(frames(m.id).frames()[0].items[0].id)->bounds();
            const double sx = m.matrix.hasScale ? m.matrix.sx : 1.0;
            const double sy = m.matrix.hasScale ? m.matrix.sy : 1.0;
            // The box is rounded outwards to whole pixels: tx = 200 with xMin 0 and xMax 410
            // covers x from 10 up to 31. The bottom edge is cut at the canvas height of 720.
            const auto x0 = static_cast<int32_t>(std::floor((m.matrix.tx + r.xMin * sx) / 20.0));
            const auto x1 = static_cast<int32_t>(std::ceil((m.matrix.tx + r.xMax * sx) / 20.0));
            const auto y0 = static_cast<int32_t>(std::floor((m.matrix.ty + r.yMin * sy) / 20.0));
            const auto y1 = std::min(static_cast<int32_t>(std::ceil((m.matrix.ty + r.yMax * sy) / 20.0)), 720);
            for (int32_t y = y0; y < y1; ++y)
            {
                for (int32_t x = x0; x < x1; ++x)
                {
                    require(art.get(x, y).a == 255, lang::cat("the art leaves marker \"collision\" at depth ", m.depth,
                                                              " uncovered at (", x, ", ", y, ")"));
                }
            }
        }
    }

    // Unites all paths and converts their bounds to twips by multiplying by 20 and rounding, so a
    // path reaching x = 10.5 gives 210. The values are returned in the order x0, x1, y0, y1.
    static authoring::Rect extents(const authoring::Shape& s)
    {
        authoring::Path all;
        for (const auto& p : s.paths())
        {
            all.append(p);
        }
        auto [x0, y0, x1, y1] = all.bounds();
        auto t = [](double v) { return static_cast<int32_t>(std::lround(v * 20)); };
        return {t(x0), t(x1), t(y0), t(y1)};
    }

    void garbage()
    {
        const auto& piece = firstClip("debris piece", true);
        labels(piece.id, {"idle", "start", "loop"}, "the debris piece");
        // The level shows the piece at half size; 40 to 50 pixels on the screen read as junk to ram.
        MoviePreview::View view;
        // Puts the piece's origin at the centre of the 256 by 256 cell.
        view.originX = view.originY = 128;
        view.background = {0, 0, 0, 0};
        const authoring::Canvas idle = MoviePreview(mMovie).frame(view, 0);
        // Starts as an empty box. If no pixel qualifies, the width is -1 - 256 = -257, so the size
        // check fails.
        int32_t x0 = view.cellWidth, y0 = view.cellHeight, x1 = -1, y1 = -1;
        for (int32_t y = 0; y < idle.height(); ++y)
        {
            for (int32_t x = 0; x < idle.width(); ++x)
            {
                // Pixels at least half opaque count as part of the piece.
                if (idle.get(x, y).a >= 128)
                {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
            }
        }
        // The piece is drawn at full size here, so 80 to 100 pixels match 40 to 50 at the level's
        // half size.
        const auto inRange = [](int32_t size) { return size >= 80 && size <= 100; };
        require(inRange(x1 - x0) && inRange(y1 - y0),
                lang::cat("the debris piece must measure 80 to 100 pixels across, "
                          "not ",
                          x1 - x0, " by ", y1 - y0));
    }

    void playedOnce(size_t minimum)
    {
        require(frames(-1).frames().size() >= minimum,
                lang::cat("the main timeline needs at least ", minimum, " frames"));
    }

    void oil()
    {
        playedOnce(2);
        for (const auto& f : frames(-1).frames())
        {
            for (const auto& item : f.items)
            {
                const authoring::Shape* s = mMovie.shape(item.id);
                // s is checked in the same rule before its bounds are read below.
                require(s != nullptr && !item.matrix.hasRotate, "the slick must be drawn with unrotated shapes");
                double scale = item.matrix.hasScale ? item.matrix.sx : 1.0;
                // Checked in every frame: the right edge in pixels, scaled by sx, must not pass x
                // = 100.
                require((item.matrix.tx + s->bounds().xMax * scale) / 20.0 <= 100.0,
                        "nothing of the slick may lie right of x = 100");
            }
        }
    }

private:
    std::string mFile;
    const Movie& mMovie;
    std::map<int32_t, std::unique_ptr<TimelineFrames>> mFrames;
};

} // namespace

void checkMovie(const std::string& file, const Movie& movie)
{
    Checker c(file, movie);
    // The generic rules run first for every file, so the specific rules can rely on each timeline
    // replaying without error and having at least one frame.
    c.generic();
    // The specific rules are chosen by exact file name or by prefix. A file matching none only
    // needs two frames on its main timeline.
    if (file == "cangre.swf")
    {
        c.crab();
    }
    else if (file.starts_with("patron"))
    {
        c.pattern(false);
    }
    else if (file == "testObstacle.swf")
    {
        c.pattern(true);
    }
    else if (file.starts_with("garbage"))
    {
        c.garbage();
    }
    else if (file == "oil.swf")
    {
        c.oil();
    }
    else
    {
        c.playedOnce(2);
    }
}

} // namespace generator
