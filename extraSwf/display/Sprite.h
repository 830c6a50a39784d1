#pragma once

#include "com/gEngine/display/IDraw.h"
#include "com/gEngine/helper/Timeline.h"
#include "com/gEngine/painters/PaintInfo.h"
#include "com/helpers/MinMax.h"
#include "extraSwf/SwfData.h"
#include "extraSwf/display/ChildLookup.h"
#include "extraSwf/display/SpriteDrawInfo.h"
#include "extraSwf/display/SwfPainter.h"
#include "extraSwf/display/SwfPainterColorTransform.h"
#include "extraSwf/swfDecoder/Frame.h"
#include "extraSwf/swfDecoder/MovieClipProxy.h"
#include "extraSwf/swfDecoder/PlaceDisplay.h"
#include "extraSwf/swfDecoder/format/PlaceObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace com::gEngine
{
class Filter;
}

namespace extraSwf::display
{

// A movie clip: one symbol timeline (or the main timeline, id -1) of a movie in SwfDB, played by its own
// Timeline at the movie's frame rate. It keeps one child clip per child the current frame places,
// matched by depth and symbol: a jump (the first update, a loop, a goto, playAnimation, several frames
// passed in one update) rebuilds the children from the frame's full list, keeping those at the same depth
// with the same symbol together with their timeline position; an ordinary frame change applies the frame's
// removals and additions. Each placed shape is one draw through the shared SWF painters.
//
// Only the clip's playback changes its children, and only setInstaceInfo changes a child's depth: other code reads
// `children`, `depth` and `moviClipParent` through const views, the movie (its symbols, their frames, the frames'
// items and child-clip records, the labels) is read-only at every level, and each change the clip makes to its
// children counts once in childrenChanges(). A match of children to a frame is therefore current exactly while that
// count stands: no other code can make it stale.
//
// Every step matches children to records and items through indexes keyed by depth, or by symbol and depth, so a
// step costs time linear in the children and the records or items it handles, whatever their number and whatever
// depths and symbols the movie chooses: of a depth, or of a symbol and depth, the first record and the first child
// are the ones matched. Asking the area of every child in turn is linear too: the clip keeps the match it answers
// from while its frame and children stay as they are.
//
// Matrices are column-vector 4×4 products: T translation, R the rotation (cosAngle, sinAngle), S scale.
// An item placed by the clip is drawn with transform × T(x, y) × R × S(scaleX, scaleY) × P, P being the
// item's SWF matrix moved by (offsetX, offsetY).
class Sprite : public com::gEngine::display::IDraw
{
public:
    // Raises "swf with name <name> not found. Make sure it's loaded" for a movie not in SwfDB, and an error
    // naming the movie and the id for a symbol the movie lacks. Shows frame 0 and creates its children.
    explicit Sprite(const std::string& swfName, int32_t id = -1);
    // Children that outlive their clip no longer point at it.
    ~Sprite() override;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    std::shared_ptr<const SwfData> data;
    const std::shared_ptr<const SpriteDrawInfo> baseSprite;
    com::gEngine::helper::Timeline timeline;
    // Child clips in creation order; a child may be a Button. Changed by playback only.
    const std::vector<std::shared_ptr<Sprite>>& children = mChildren;
    std::string name;
    // Depth in the placing frame; -1 for a clip the game created. Set by setInstaceInfo only.
    const int32_t& depth = mDepth;
    std::shared_ptr<const swfDecoder::Frame> currentFrame;
    std::optional<std::string> instanceName;
    // Bounds of what the last render drew, in the coordinates of its transform.
    com::helpers::MinMax minMax;
    com::helpers::MinMax minMaxShapes;
    std::shared_ptr<com::gEngine::Filter> filter;
    // The clip whose frames created this one (not owning); cleared when that clip drops this one or goes.
    Sprite* const& moviClipParent = mMoviClipParent;
    // Painter index: 0 default, 1 none, 2 add; set by the placing clip.
    int32_t blend = 0;
    double cosAngle = 1.0;
    double sinAngle = 0.0;

    // Indexed by blend; built by the first clip and kept for the run.
    static std::array<std::shared_ptr<SwfPainter>, 3> simplePainters;
    static std::array<std::shared_ptr<SwfPainterColorTransform>, 3> colorPainters;
    static com::gEngine::painters::PaintInfo paintInfo;
    static bool paintersInitialized;
    // Drops the shared painters (tests on a fresh GPU context).
    static void resetPainters();

    double set_rotation(double value) override;
    void render(com::gEngine::painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform) override;
    void update(double dt) override;
    void removeFromParent() override;
    void getDrawArea(com::helpers::MinMax& area) override;
    kha::math::FastMatrix3 getTransformation() override;
    kha::math::FastMatrix3 getFinalTransformation() override;

    // Draws the current frame: asIs draws every item with transform itself.
    void renderSprite(com::gEngine::painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform, bool asIs);
    // Painter index of a SWF blend mode: 2 for add (traced as "blendAdd"), else 0.
    static int32_t blendMode(swfDecoder::format::BlendMode mode);
    // This clip's area as its parent clip places it; empty for a clip without a parent clip.
    com::helpers::MinMax getArea();
    com::helpers::MinMax calculateAreaChild(const Sprite& child);
    void calculateArea(com::helpers::MinMax& area, bool asIs, const kha::math::FastMatrix4& transform);
    // Direct children only; names compared in lower case, a missing name as empty.
    std::shared_ptr<Sprite> getMovieClip(const std::string& instanceName_) const;
    std::shared_ptr<Sprite> getMovieClipAt(int32_t index) const;
    int32_t totalChildren() const { return static_cast<int32_t>(children.size()); }
    // A change of the children of the clip that holds this one, unless depth and name stay as they are. Any depth
    // may be given, not only the 16-bit ones of a movie.
    void setInstaceInfo(const swfDecoder::MovieClipProxy& proxy);
    // Counts the changes made to this clip's children: by its playback, and by setInstaceInfo on one of them.
    uint64_t childrenChanges() const { return mChildrenChanges; }

protected:
    // transform × T(x, y) × R × S(scaleX, scaleY): the matrix the clip places its items in.
    kha::math::FastMatrix4 clipMatrix(const kha::math::FastMatrix4& transform) const;
    // The matrix of a placed item: inside (clipMatrix of the transform) × P.
    kha::math::FastMatrix4 itemMatrix(const kha::math::FastMatrix4& inside, const swfDecoder::PlaceDisplay& item) const;
    // P: the item's SWF matrix with its translation in pixels plus (offsetX, offsetY).
    static kha::math::FastMatrix4 placementMatrix(const swfDecoder::PlaceDisplay& item, float offX, float offY);

private:
    static void initPainters();
    void rebuildChildren();
    // Keeps the children that the frame's records hold, and returns the records (by index) that make new ones.
    std::vector<std::size_t> recordsToMake();
    void applyFrameChanges();
    void addChild(const swfDecoder::MovieClipProxy& proxy);
    // Keeps, in their order, the children that keep (asked once for each, first to last) accepts; the others
    // are dropped and unlinked from this clip.
    template <class Keep> void keepChildren(Keep keep);
    void shapeBounds(const ShapeDrawInfo& shape);
    // Where the frame's items draw child: its index among the children, and the item that draws it or -1.
    std::pair<std::size_t, int32_t> placement(const Sprite& child,
                                              const std::shared_ptr<const swfDecoder::Frame>& frame);
    // Matches the children to the frame anew for the area questions, and tells each child its index.
    void matchForAreas(const std::shared_ptr<const swfDecoder::Frame>& frame);

    std::vector<std::shared_ptr<Sprite>> mChildren;
    int32_t mDepth = -1;
    Sprite* mMoviClipParent = nullptr;
    uint64_t mChildrenChanges = 0;
    // The frame the area questions of children are answered from, held so that no other frame can take its place at
    // its address while the match stands, and the match.
    std::shared_ptr<const swfDecoder::Frame> mAreaFrame;
    std::optional<ChildLookup> mAreaLookup;
    // This clip's index among the children of the clip that holds it, as that clip's area match last saw them.
    std::size_t mIndexInParentClip = 0;
};

} // namespace extraSwf::display
