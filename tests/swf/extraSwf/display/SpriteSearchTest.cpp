#include "swf/SwfGpuFixture.h"

#include "com/gEngine/display/ClickTargets.h"
#include "extraSwf/display/Button.h"
#include "kit/MovieCopy.h"
#include "swf/RecordingPainters.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <type_traits>

// Generated movies played on two clip trees of one movie, driven alike: one draws and measures itself, the other is
// drawn and measured here by a plain search through its live children, the first child of an item's symbol at the
// item's depth, as a clip is meant to match them. After every update both must make the same draws, leave the same
// bounds in every clip and give every child the same area, through jumps, skipped frames, removals, children moved to
// other depths, frames whose records share a depth, and button callbacks that change the clips. A release before an
// update clicks what the previous draw showed, as the game's loop dispatches it between passes.
namespace spriteSearch
{

using namespace swfgpu;
using authoring::Matrix;
using authoring::Movie;
using authoring::Timeline;
using com::framework::utils::Input;
using extraSwf::display::Button;
using extraSwf::swfDecoder::Frame;
using extraSwf::swfDecoder::MovieClipProxy;
using extraSwf::swfDecoder::PlaceDisplay;
using extraSwf::swfDecoder::PlaceType;
using kha::math::FastMatrix4;

// Clip symbols 13 down to 10 each place only symbols of higher ids (and the button), so no clip holds itself.
constexpr int32_t kFirstClip = 10;
constexpr int32_t kLastClip = 13;
constexpr int32_t kButton = 20;
// Shapes 1 to 3 are small; 4 is the button's up face and hit area, wide enough to hold every point the mouse takes
// near the origin.
constexpr int32_t kHitShape = 4;

using Random = std::mt19937;

// Only playback writes a clip's children, only setInstaceInfo a child's depth, and the movie cannot be written at any
// level through a clip, a button or the registry: the clip sees every change its matches depend on.
template <class Pointer>
constexpr bool pointsAtConst = std::is_const_v<std::remove_reference_t<decltype(*std::declval<Pointer>())>>;
using LoadedMovie = extraSwf::SwfData;
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<Sprite&>().children)>>);
static_assert(!std::is_assignable_v<decltype((std::declval<Sprite&>().depth)), int32_t>);
static_assert(!std::is_assignable_v<decltype((std::declval<Sprite&>().moviClipParent)), Sprite*>);
static_assert(!std::is_assignable_v<decltype((std::declval<Sprite&>().baseSprite)),
                                    std::shared_ptr<const extraSwf::display::SpriteDrawInfo>>);
static_assert(!std::is_assignable_v<decltype((std::declval<Sprite&>().baseSprite->id)), int32_t>);
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().currentFrame)>);
// The frame's items, their records, its child-clip records and its labels.
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().currentFrame->shapeProxys[0])>);
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().currentFrame->shapeProxys[0]->tag)>);
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().currentFrame->currentMovieClips[0])>);
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().currentFrame->movieclipAdded[0])>);
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().currentFrame->movieclipRemove[0])>);
static_assert(std::is_const_v<std::remove_reference_t<decltype((std::declval<Sprite&>().currentFrame->labels))>>);
// The symbol's frames and labels, also as the clip's timeline holds them.
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().baseSprite->frames[0])>);
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().baseSprite->labels)>);
static_assert(pointsAtConst<decltype((*std::declval<Sprite&>().baseSprite->labels)[0])>);
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().timeline.labels)>);
static_assert(pointsAtConst<decltype((*std::declval<Sprite&>().timeline.labels)[0])>);
// The movie, as a clip and the registry (SwfDB::getData, animations) hand it out: its tables and what they hold,
// and a button's hit shapes.
static_assert(pointsAtConst<decltype(std::declval<Sprite&>().data)>);
static_assert(std::is_const_v<decltype(LoadedMovie::sprites)> && std::is_const_v<decltype(LoadedMovie::shapes)> &&
              std::is_const_v<decltype(LoadedMovie::hitShapes)> && std::is_const_v<decltype(LoadedMovie::name)> &&
              std::is_const_v<decltype(LoadedMovie::frameRate)>);
static_assert(pointsAtConst<decltype(std::declval<LoadedMovie&>().getSprite(0))>);
static_assert(pointsAtConst<decltype(std::declval<LoadedMovie&>().sprites.begin()->second)>);
static_assert(pointsAtConst<decltype(std::declval<LoadedMovie&>().getShape(0))>);
static_assert(pointsAtConst<decltype(std::declval<LoadedMovie&>().shapes.begin()->second)>);
static_assert(pointsAtConst<decltype(std::declval<LoadedMovie&>().getHitShape(0))>);
static_assert(pointsAtConst<decltype(std::declval<LoadedMovie&>().hitShapes.begin()->second)>);
static_assert(pointsAtConst<decltype(std::declval<Button&>().hitShapes[0])>);

uint32_t pick(Random& random, uint32_t count)
{
    return static_cast<uint32_t>(random() % count);
}

PlaceType typeOf(int32_t symbol)
{
    return symbol == kButton ? PlaceType::Button : PlaceType::Sprite;
}

// A timeline of frames over depths 1 to depths: frame 0 fills most depths, each later frame places at a free depth,
// removes, replaces or moves an instance a few times. Every placement is within 100 pixels of the origin.
Timeline randomTimeline(Random& random, int32_t frames, int32_t depths, const std::vector<int32_t>& placeable)
{
    Timeline timeline;
    std::vector<bool> used(static_cast<std::size_t>(depths) + 1, false);
    const auto placement = [&](int32_t depth)
    { return Matrix::translate(3.0 * depth + pick(random, 5), static_cast<double>(pick(random, 9))); };
    const auto anyOf = [&] { return placeable[pick(random, static_cast<uint32_t>(placeable.size()))]; };
    for (int32_t depth = 1; depth <= depths; ++depth)
    {
        if (pick(random, 4) != 0)
        {
            timeline.place(depth, anyOf(), placement(depth));
            used[static_cast<std::size_t>(depth)] = true;
        }
    }
    timeline.showFrame();
    for (int32_t frame = 1; frame < frames; ++frame)
    {
        const uint32_t edits = 1 + pick(random, 4);
        for (uint32_t edit = 0; edit < edits; ++edit)
        {
            const int32_t depth = 1 + static_cast<int32_t>(pick(random, static_cast<uint32_t>(depths)));
            const auto at = static_cast<std::size_t>(depth);
            if (!used[at])
            {
                timeline.place(depth, anyOf(), placement(depth));
                used[at] = true;
                continue;
            }
            switch (pick(random, 3))
            {
            case 0:
                timeline.remove(depth);
                used[at] = false;
                break;
            case 1:
                timeline.remove(depth).place(depth, anyOf(), placement(depth));
                break;
            default:
                timeline.modify(depth, placement(depth));
            }
        }
        timeline.showFrame();
    }
    return timeline;
}

// Shapes, the button (its over face shows the innermost clip symbol), clip symbols nested up to five deep, and a main
// timeline of up to 20 children.
Movie randomMovie(Random& random)
{
    Movie movie;
    movie.setFrameRate(30);
    movie.defineShape(1, rectShape(0, 0, 10, 10, rgba(255, 0, 0)));
    movie.defineShape(2, rectShape(-3, 2, 6, 14, rgba(0, 255, 0)));
    movie.defineShape(3, rectShape(2, -4, 4, 4, rgba(0, 0, 255)));
    movie.defineShape(kHitShape, rectShape(-300, -300, 600, 600, rgba(255, 255, 0)));
    std::vector<int32_t> placeable = {1, 2, 3};
    for (int32_t symbol = kLastClip; symbol >= kFirstClip; --symbol)
    {
        movie.defineSprite(symbol, randomTimeline(random, 2 + static_cast<int32_t>(pick(random, 3)), 4, placeable));
        placeable.push_back(symbol);
        if (symbol == kLastClip)
        {
            authoring::ButtonRecord up;
            up.up = up.hit = true;
            up.id = kHitShape;
            authoring::ButtonRecord over;
            over.over = true;
            over.id = 2;
            authoring::ButtonRecord marker;
            marker.over = true;
            marker.id = kLastClip;
            marker.depth = 2;
            movie.defineButton(kButton, {up, over, marker});
            placeable.push_back(kButton);
        }
    }
    movie.main() = randomTimeline(random, 6, 20, placeable);
    return movie;
}

// A copy of the movie named name, which adds to some frames of the main timeline and of the clip symbols that may hold
// others what the import never makes: records that share a depth with another (a jump then makes a child of each other
// symbol there), the same among the frame's additions (a frame change then adds a second child at that depth), and a
// second item of a clip's symbol at its depth. A symbol's added records are of a higher symbol or the button, which
// holds only the last symbol.
std::shared_ptr<extraSwf::SwfData> withSharedDepths(Random& random, const extraSwf::SwfData& data,
                                                    const std::string& name)
{
    std::vector<std::shared_ptr<const extraSwf::display::SpriteDrawInfo>> changedSymbols;
    for (const auto& [id, symbol] : data.sprites)
    {
        if (id == kButton || id == kLastClip)
        {
            continue;
        }
        auto changed = std::make_shared<extraSwf::display::SpriteDrawInfo>(*symbol);
        for (std::size_t k = 0; k < changed->frames.size(); ++k)
        {
            auto frame = std::make_shared<Frame>(*changed->frames[k]);
            const int32_t first = id < 0 ? kFirstClip : id + 1;
            const int32_t choice =
                first + static_cast<int32_t>(pick(random, static_cast<uint32_t>(kLastClip - first + 2)));
            const int32_t other = choice > kLastClip ? kButton : choice;
            if (!frame->currentMovieClips.empty() && pick(random, 2) == 0)
            {
                const auto& shared = frame->currentMovieClips[pick(random, frame->currentMovieClips.size())];
                auto record = std::make_shared<MovieClipProxy>(other, shared->depth, std::nullopt, typeOf(other));
                frame->currentMovieClips.push_back(record);
                if (k > 0 && pick(random, 2) == 0)
                {
                    frame->movieclipAdded.push_back(record);
                }
            }
            for (std::size_t at = 0; at < frame->shapeProxys.size(); ++at)
            {
                if (frame->shapeProxys[at]->placesClip() && pick(random, 3) == 0)
                {
                    auto twin = std::make_shared<PlaceDisplay>(*frame->shapeProxys[at]);
                    twin->matrix.translate.x += 400;
                    frame->shapeProxys.insert(frame->shapeProxys.begin() + static_cast<std::ptrdiff_t>(at) + 1, twin);
                    ++at;
                }
            }
            changed->frames[k] = frame;
        }
        changedSymbols.push_back(changed);
    }
    return kit::copyOfMovie(data, name, changedSymbols);
}

using Draw = swftest::PainterDraw;

std::vector<Draw> gDraws;

// Which buttons of the searched tree a release clicks, kept here apart from the engine's record: the buttons that the
// previous draw met, in drawing order, with the transform each was drawn with. A release clicks each of them that is
// still there and holds the point, once, in that order.
class ClickModel
{
public:
    // Notes the draw of the button.
    void visit(const Button& button, const FastMatrix4& transform)
    {
        drawn.push_back({std::static_pointer_cast<const Button>(button.shared_from_this()), transform});
    }

    // A draw starts the next record.
    void startDraw() { drawn.clear(); }

    // Clicks what the last draw showed at the mouse's position.
    void release()
    {
        std::set<const Button*> clicked;
        for (const auto& [weak, transform] : std::vector(drawn))
        {
            const auto button = std::const_pointer_cast<Button>(weak.lock());
            if (!button)
            {
                ++goneAtTheirTurn;
                continue;
            }
            if (button->mouseInside(transform) && button->onMouseClick && clicked.insert(button.get()).second)
            {
                ++clicks;
                button->onMouseClick(*button);
            }
        }
    }

    int64_t clicks = 0;
    // Buttons of the record gone when the release came to them: dropped since the draw or by an earlier callback.
    int64_t goneAtTheirTurn = 0;

private:
    std::vector<std::pair<std::weak_ptr<const Button>, FastMatrix4>> drawn;
};

ClickModel gClicks;

// The placement matrix of an item, which this test takes as the clips make it.
struct Placement : Sprite
{
    using Sprite::placementMatrix;
};

// transform × T(x, y) × R × S(scaleX, scaleY).
FastMatrix4 clipMatrix(const Sprite& clip, const FastMatrix4& transform)
{
    const auto c = static_cast<float>(clip.cosAngle);
    const auto s = static_cast<float>(clip.sinAngle);
    return transform.multmat(FastMatrix4(clip.scaleX * c, -clip.scaleY * s, 0, clip.x, clip.scaleX * s, clip.scaleY * c,
                                         0, clip.y, 0, 0, 1, 0, 0, 0, 0, 1));
}

FastMatrix4 itemMatrix(const Sprite& clip, const FastMatrix4& inside, const PlaceDisplay& item)
{
    return inside.multmat(Placement::placementMatrix(item, clip.offsetX, clip.offsetY));
}

// The first child of the symbol at the depth, in the order of the live children.
std::shared_ptr<Sprite> firstChild(const Sprite& clip, int32_t symbol, int32_t depth)
{
    for (const auto& child : clip.children)
    {
        if (child->baseSprite->id == symbol && child->depth == depth)
        {
            return child;
        }
    }
    return nullptr;
}

void searchRender(Sprite& clip, const FastMatrix4& transform);

// The clip's own items and the children they find, by search; a button then follows the mouse and is noted by the
// click model.
void searchRenderSprite(Sprite& clip, const FastMatrix4& transform)
{
    const std::shared_ptr<const Frame> frame = clip.currentFrame;
    if (!frame || frame->shapeProxys.empty())
    {
        return;
    }
    clip.minMax.reset();
    const FastMatrix4 inside = clipMatrix(clip, transform);
    for (const auto& placed : frame->shapeProxys)
    {
        const PlaceDisplay& item = *placed;
        const FastMatrix4 m = itemMatrix(clip, inside, item);
        if (item.placesClip())
        {
            if (const auto child = firstChild(clip, item.id, item.depth))
            {
                child->blend = Sprite::blendMode(item.blendMode);
                searchRender(*child, m);
                clip.minMax.merge(child->minMax);
            }
            continue;
        }
        const auto shape = clip.data->getShape(item.id);
        if (!shape)
        {
            continue;
        }
        clip.minMaxShapes.setFrom(shape->bounds);
        clip.minMaxShapes.transform(m);
        clip.minMax.merge(clip.minMaxShapes);
        Draw draw = swftest::painterDraw(clip.blend + (item.hasColorTransform ? 3 : 0), m, shape->vertexBuffer.get());
        if (item.hasColorTransform)
        {
            draw.colorAdd = item.colorAdd;
            draw.colorMul = item.colorMultiply;
        }
        gDraws.push_back(draw);
    }
}

void searchRender(Sprite& clip, const FastMatrix4& transform)
{
    if (clip.visible)
    {
        searchRenderSprite(clip, transform);
    }
    auto* button = dynamic_cast<Button*>(&clip);
    if (!button)
    {
        return;
    }
    button->checkMouseOverTime = button->checkMouseOverInterval;
    const bool inside = button->mouseInside(transform);
    button->timeline.currentFrame = inside ? 1 : 0;
    button->timeline.currentTime = 0;
    button->timeline.playing = false;
    button->timeline.frameJump = true;
    gClicks.visit(*button, transform);
}

void searchArea(Sprite& clip, com::helpers::MinMax& area, bool asIs, const FastMatrix4& transform)
{
    clip.update(0);
    const std::shared_ptr<const Frame> frame = clip.currentFrame;
    if (!frame)
    {
        return;
    }
    const FastMatrix4 inside = clipMatrix(clip, transform);
    for (const auto& placed : frame->shapeProxys)
    {
        const PlaceDisplay& item = *placed;
        const FastMatrix4 m = asIs ? transform : itemMatrix(clip, inside, item);
        if (item.placesClip())
        {
            if (const auto child = firstChild(clip, item.id, item.depth))
            {
                child->blend = Sprite::blendMode(item.blendMode);
                searchArea(*child, area, true, m);
            }
            continue;
        }
        if (const auto shape = clip.data->getShape(item.id))
        {
            clip.minMaxShapes.setFrom(shape->bounds);
            clip.minMaxShapes.transform(m);
            area.merge(clip.minMaxShapes);
        }
    }
}

// The child's area as the first item whose search finds it places it in its parent.
com::helpers::MinMax searchAreaOf(Sprite& child)
{
    com::helpers::MinMax area;
    Sprite* parent = child.moviClipParent;
    const std::shared_ptr<const Frame> frame = parent ? parent->currentFrame : nullptr;
    if (!frame)
    {
        return area;
    }
    const FastMatrix4 inside = clipMatrix(*parent, FastMatrix4::identity());
    for (const auto& placed : frame->shapeProxys)
    {
        if (placed->placesClip() && firstChild(*parent, placed->id, placed->depth).get() == &child)
        {
            searchArea(child, area, true, itemMatrix(*parent, inside, *placed));
            return area;
        }
    }
    return area;
}

// Every clip of the tree, depth first, each before its children.
std::vector<std::shared_ptr<Sprite>> clipsOf(const std::shared_ptr<Sprite>& root)
{
    std::vector<std::shared_ptr<Sprite>> clips{root};
    for (std::size_t k = 0; k < clips.size(); ++k)
    {
        const auto children = clips[k]->children;
        clips.insert(clips.begin() + static_cast<std::ptrdiff_t>(k) + 1, children.begin(), children.end());
    }
    return clips;
}

// The tree as symbol@depth:frame, children in brackets.
std::string layout(const Sprite& clip)
{
    std::ostringstream out;
    out << clip.baseSprite->id << "@" << clip.depth << ":" << clip.timeline.currentFrame << "[";
    for (const auto& child : clip.children)
    {
        out << layout(*child) << " ";
    }
    out << "]";
    return out.str();
}

std::string boxText(const com::helpers::MinMax& box)
{
    std::ostringstream out;
    out << box.min.x << " " << box.min.y << " " << box.max.x << " " << box.max.y << (box.isEmpty ? " empty" : "");
    return out.str();
}

bool sameBox(const com::helpers::MinMax& a, const com::helpers::MinMax& b)
{
    return boxText(a) == boxText(b);
}

// One change made from outside the clips' playback: to the clip or child of the tree that `target` picks.
struct Change
{
    enum class Kind
    {
        None,
        Jump,
        Move
    } kind = Kind::None;
    uint32_t target = 0;
    uint32_t value = 0;
    bool stop = false;
};

Change randomChange(Random& random)
{
    return {static_cast<Change::Kind>(pick(random, 3)), static_cast<uint32_t>(random()),
            static_cast<uint32_t>(random()), pick(random, 2) == 0};
}

// A jump to a frame that may lie one past the last, where the clip shows nothing until it comes back; a move to
// another depth, as a placing frame would.
void apply(const Change& change, Sprite& clip)
{
    if (change.kind == Change::Kind::Jump)
    {
        const auto frame = static_cast<int32_t>(change.value % static_cast<uint32_t>(clip.timeline.totalFrames + 1));
        change.stop ? clip.timeline.gotoAndStop(frame) : clip.timeline.gotoAndPlay(frame);
    }
    else if (change.kind == Change::Kind::Move)
    {
        clip.setInstaceInfo(MovieClipProxy(clip.baseSprite->id, 1 + static_cast<int32_t>(change.value % 16),
                                           std::nullopt, typeOf(clip.baseSprite->id)));
    }
}

// A tree of clips with the button callbacks it runs: the n-th click of the tree makes the n-th change of a plan that
// both trees share, to the clip drawing the button (a jump it then plays at once) or to one of that clip's children.
struct Tree
{
    std::shared_ptr<Sprite> root;
    const std::vector<Change>* clicks = nullptr;
    std::size_t clicked = 0;
    int64_t changedByClicks = 0;

    void click(Button& button)
    {
        const Change& change = (*clicks)[clicked++ % clicks->size()];
        Sprite* drawing = button.moviClipParent;
        if (!drawing || change.kind == Change::Kind::None)
        {
            return;
        }
        ++changedByClicks;
        if (change.kind == Change::Kind::Jump)
        {
            apply(change, *drawing);
            drawing->update(0);
        }
        else if (!drawing->children.empty())
        {
            apply(change, *drawing->children[change.target % drawing->children.size()]);
        }
    }

    void armButtons()
    {
        for (const auto& clip : clipsOf(root))
        {
            if (auto button = std::dynamic_pointer_cast<Button>(clip))
            {
                button->onMouseClick = [this](Button& clicked_) { click(clicked_); };
            }
        }
    }

    void change(const Change& change)
    {
        const auto clips = clipsOf(root);
        if (change.kind == Change::Kind::Move && clips.size() > 1)
        {
            apply(change, *clips[1 + change.target % (clips.size() - 1)]);
        }
        else
        {
            apply(change, *clips[change.target % clips.size()]);
        }
    }
};

// What one seed's play saw, for the table of seeds to show that it reached what matters.
struct Seen
{
    std::size_t mostChildren = 0;
    int64_t childrenSharingADepth = 0;
    int64_t changedByClicks = 0;
    int64_t clicks = 0;
    int64_t goneAtTheirTurn = 0;
};

class SpriteSearch : public SwfGpuTest
{
protected:
    void SetUp() override
    {
        SwfGpuTest::SetUp();
        swftest::installRecordingPainters([](const Draw& draw) { gDraws.push_back(draw); });
    }

    void TearDown() override
    {
        gClicks = {};
        Sprite::resetPainters();
        SwfGpuTest::TearDown();
    }

    // Plays the seed's movie on both trees; says why they first part, or nothing.
    std::string playSeed(uint32_t seed, Seen& seen);
};

std::string SpriteSearch::playSeed(uint32_t seed, Seen& seen)
{
    Random random(seed);
    gClicks = {};
    const Movie movie = randomMovie(random);
    load("source", movie);
    SwfDB::get_i()->add(withSharedDepths(random, *SwfDB::get_i()->getData("source"), "generated"));
    std::vector<Change> clicks(64);
    for (auto& change : clicks)
    {
        change = randomChange(random);
    }
    Tree drawn{std::make_shared<Sprite>("generated"), &clicks};
    Tree searched{std::make_shared<Sprite>("generated"), &clicks};
    for (Tree* tree : {&drawn, &searched})
    {
        tree->root->x = 13;
        tree->root->y = -7;
        tree->root->scaleX = 1.5f;
        tree->root->set_rotation(0.3);
    }
    com::gEngine::painters::PaintMode paintMode;
    const double steps[] = {1.0 / 60, 1.0 / 30, 0.1, 0.3};
    for (int32_t update = 0; update < 240; ++update)
    {
        const std::string at = "update " + std::to_string(update) + ": ";
        const Change change = randomChange(random);
        const double dt = steps[pick(random, 4)];
        const bool mouseNear = pick(random, 4) != 0;
        const int32_t mouseX = mouseNear ? 10 : 900;
        const int32_t mouseY = mouseNear ? -5 : 900;
        if (pick(random, 3) == 0)
        {
            // The release clicks what the last draw showed, before the update: in the drawn tree through the engine's
            // record, in the searched one through the model's.
            Input::i->onMouseUp(0, mouseX, mouseY);
            gClicks.release();
        }
        Input::i->onMouseMove(mouseX, mouseY, 0, 0);
        for (Tree* tree : {&drawn, &searched})
        {
            tree->change(change);
            tree->root->update(dt);
            tree->armButtons();
        }
        if (layout(*drawn.root) != layout(*searched.root))
        {
            return at + "the trees differ before the draw";
        }

        gDraws.clear();
        {
            const com::gEngine::display::ClickTargets::Frame frame(&GEngine::i->clickTargets);
            drawn.root->render(paintMode, FastMatrix4::identity());
        }
        const std::vector<Draw> draws = std::move(gDraws);
        gDraws.clear();
        gClicks.startDraw();
        searchRender(*searched.root, FastMatrix4::identity());
        if (draws != gDraws)
        {
            return at + "the draws differ: " + std::to_string(draws.size()) + " against " +
                   std::to_string(gDraws.size()) + " by search";
        }
        if (layout(*drawn.root) != layout(*searched.root))
        {
            return at + "the trees differ after the draw";
        }

        const auto drawnClips = clipsOf(drawn.root);
        const auto searchedClips = clipsOf(searched.root);
        for (std::size_t k = 0; k < drawnClips.size(); ++k)
        {
            if (!sameBox(drawnClips[k]->minMax, searchedClips[k]->minMax))
            {
                return at + "clip " + std::to_string(k) + " drew " + boxText(drawnClips[k]->minMax) + ", by search " +
                       boxText(searchedClips[k]->minMax);
            }
        }
        for (std::size_t k = 1; k < drawnClips.size(); ++k)
        {
            const auto area = drawnClips[k]->getArea();
            const auto searchedArea = searchAreaOf(*searchedClips[k]);
            if (!sameBox(area, searchedArea))
            {
                return at + "clip " + std::to_string(k) + " measures " + boxText(area) + ", by search " +
                       boxText(searchedArea);
            }
        }
        com::helpers::MinMax whole;
        com::helpers::MinMax searchedWhole;
        drawn.root->calculateArea(whole, false, FastMatrix4::identity());
        searchArea(*searched.root, searchedWhole, false, FastMatrix4::identity());
        if (!sameBox(whole, searchedWhole) || layout(*drawn.root) != layout(*searched.root))
        {
            return at + "the whole measures " + boxText(whole) + ", by search " + boxText(searchedWhole);
        }
        // As the game's loop ends a pass whose input a tick has seen.
        Input::i->update();

        for (const auto& clip : drawnClips)
        {
            seen.mostChildren = std::max(seen.mostChildren, clip->children.size());
            for (std::size_t a = 0; a < clip->children.size(); ++a)
            {
                for (std::size_t b = a + 1; b < clip->children.size(); ++b)
                {
                    seen.childrenSharingADepth += clip->children[a]->depth == clip->children[b]->depth;
                }
            }
        }
    }
    seen.changedByClicks += drawn.changedByClicks;
    seen.clicks += gClicks.clicks;
    seen.goneAtTheirTurn += gClicks.goneAtTheirTurn;
    return {};
}

TEST_F(SpriteSearch, DrawsAndAreasAgreeWithASearchOfTheLiveChildren)
{
    Input::i->screenScale.setTo(1, 1);
    Seen seen;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        EXPECT_EQ("", playSeed(seed, seen));
        SwfDB::get_i()->clear();
    }
    EXPECT_GT(seen.mostChildren, 8u) << "some clip is matched through an index";
    EXPECT_GT(seen.childrenSharingADepth, 0) << "some children share a depth";
    EXPECT_GT(seen.changedByClicks, 0) << "some callbacks change the clips";
    EXPECT_GT(seen.clicks, 0) << "some releases click buttons";
    EXPECT_GT(seen.goneAtTheirTurn, 0) << "some buttons are gone when the release comes to them";
}

} // namespace spriteSearch
