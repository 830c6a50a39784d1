/*
 * Plays a clip's timeline and keeps its child clips in step with the frame shown, then draws or
 * measures that frame's items. update advances the timeline, then either rebuilds the children
 * from the frame's full list or applies the frame's removals and additions, and finally updates
 * each child. Every change to mChildren goes through keepChildren, addChild or a child's
 * setInstaceInfo, and each one moves mChildrenChanges, which a ChildLookup compares to tell
 * whether its match still holds. render and calculateArea walk the frame's items in order and hand
 * each clip item to the child that a ChildLookup finds.
 */
#include "extraSwf/display/Sprite.h"

#include "com/gEngine/Filter.h"
#include "com/gEngine/display/Blend.h"
#include "com/gEngine/display/IDrawContainer.h"
#include "com/gEngine/painters/PaintMode.h"
#include "extraSwf/SwfDB.h"
#include "extraSwf/display/Button.h"
#include "extraSwf/display/ChildLookup.h"
#include "extraSwf/display/KeyIndex.h"
#include "lang/Error.h"
#include "lang/Text.h"
#include "lang/Trace.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

namespace extraSwf::display
{

using com::gEngine::display::Blend;
using kha::math::FastMatrix3;
using kha::math::FastMatrix4;
using swfDecoder::PlaceType;

// Shared by all clips and indexed by blend: filled on the first construction, dropped only by
// resetPainters.
std::array<std::shared_ptr<SwfPainter>, 3> Sprite::simplePainters;
std::array<std::shared_ptr<SwfPainterColorTransform>, 3> Sprite::colorPainters;
com::gEngine::painters::PaintInfo Sprite::paintInfo;
bool Sprite::paintersInitialized = false;

namespace
{

std::shared_ptr<const SpriteDrawInfo> symbolOf(const SwfData& data, int32_t id)
{
    auto sprite = data.getSprite(id);
    if (!sprite)
    {
        // The constructor's initializer for baseSprite calls this, so a missing symbol makes
        // construction fail.
        throw lang::Error(lang::cat("swf ", data.name, " has no symbol with id ", id));
    }
    return sprite;
}

std::string lowerCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
    {
        // The cast to unsigned char keeps std::tolower defined for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A name of any allocator as text, or none.
template <class Name> std::optional<std::string_view> textOf(const std::optional<Name>& name)
{
    return name ? std::optional<std::string_view>(*name) : std::nullopt;
}

uint64_t depthKey(int32_t depth)
{
    // Through uint32_t a negative depth keeps its bits in the low half and the high half stays
    // zero: depth -1 becomes 4,294,967,295, past the 16-bit buckets, so KeyIndex hashes it.
    return static_cast<uint32_t>(depth);
}

} // namespace

// Frame time is 1 / (frameRate / 256), frameRate being counted in 256ths: a value of 6144 gives 24
// frames a second, about 0.0417 s each.
Sprite::Sprite(const std::string& swfName, int32_t id)
    : data(SwfDB::get_i()->getData(swfName)), baseSprite(symbolOf(*data, id)),
      timeline(1.0 / (data->frameRate * (1.0 / 256)), static_cast<int32_t>(baseSprite->frames.size()),
               baseSprite->labels),
      name(swfName)
{
    if (!paintersInitialized)
    {
        initPainters();
    }
    // Not virtual from here: a subclass's update adds nothing that matters at dt 0.
    Sprite::update(0);
}

Sprite::~Sprite()
{
    // Only children still linked here are unlinked; a child dropped earlier already points at no
    // clip.
    for (const auto& child : mChildren)
    {
        if (child->mMoviClipParent == this)
        {
            child->mMoviClipParent = nullptr;
        }
    }
}

void Sprite::initPainters()
{
    const Blend blends[3] = {Blend::blendDefault(), Blend::blendNone(), Blend::blendAdd()};
    for (size_t k = 0; k < 3; ++k)
    {
        simplePainters[k] = SwfPainter::create(blends[k]);
        colorPainters[k] = SwfPainterColorTransform::create(blends[k]);
    }
    paintInfo = com::gEngine::painters::PaintInfo();
    paintersInitialized = true;
}

void Sprite::resetPainters()
{
    simplePainters = {};
    colorPainters = {};
    paintersInitialized = false;
}

double Sprite::set_rotation(double value)
{
    // Cached so clipMatrix and getTransformation need no trigonometry per call.
    cosAngle = std::cos(value);
    sinAngle = std::sin(value);
    rotation = value;
    return value;
}

void Sprite::update(double dt)
{
    // A jump flagged before this update counts as well as one the update flags itself.
    bool jumped = timeline.frameJump;
    const int32_t shown = timeline.currentFrame;
    timeline.update(dt);
    jumped = jumped || timeline.frameJump;
    // A timeline that stops on the frame it already shows reports a change, but that frame's additions
    // are in place: applying them again would duplicate its child clips.
    const bool moved = timeline.frameChange && timeline.currentFrame != shown;
    const int32_t index = timeline.currentFrame;
    // An index outside the symbol's frames leaves no current frame: nothing is drawn or measured,
    // and the children are not updated.
    if (index < 0 || index >= static_cast<int32_t>(baseSprite->frames.size()))
    {
        currentFrame = nullptr;
        return;
    }
    currentFrame = baseSprite->frames[static_cast<size_t>(index)];
    // Frames passed over in one update carry additions and removals of their own: rebuild from the full
    // list of the frame landed on, as a jump does.
    if (jumped || (moved && timeline.frameSkiped > 0))
    {
        rebuildChildren();
    }
    else if (moved)
    {
        applyFrameChanges();
    }
    for (size_t k = 0; k < mChildren.size(); ++k)
    {
        // The copy keeps the child alive through its own update.
        const std::shared_ptr<Sprite> child = mChildren[k];
        child->update(dt);
    }
}

void Sprite::rebuildChildren()
{
    const auto& present = currentFrame->currentMovieClips;
    // Each new child matches its own frame: they are made once this match is done with its indexes.
    for (const std::size_t k : recordsToMake())
    {
        addChild(*present[k]);
    }
}

std::vector<std::size_t> Sprite::recordsToMake()
{
    const auto& present = currentFrame->currentMovieClips;
    // A child stays when it is the first child at its depth and the frame's first record at that depth places its
    // symbol; then every record whose symbol and depth no child holds makes one.
    KeyIndex firstAtDepth(present.size());
    // Set when some depth has more than one record; only then does the index of symbol and depth
    // pairs take a table.
    bool depthsRepeat = false;
    for (std::size_t k = 0; k < present.size(); ++k)
    {
        // The emplace comes first so every record is offered even once depthsRepeat is set; each
        // depth keeps the index of its first record.
        depthsRepeat =
            !firstAtDepth.emplace(depthKey(present[k]->depth), static_cast<int32_t>(k)).second || depthsRepeat;
    }
    // Of each first record: whether a child at its depth has been met, and whether that child stays.
    std::vector<uint8_t> met(present.size(), 0);
    std::vector<uint8_t> held(present.size(), 0);
    keepChildren(
        [&](const Sprite& child)
        {
            const int32_t at = firstAtDepth.find(depthKey(child.depth));
            const auto first = static_cast<std::size_t>(at);
            // A child at a depth no record uses, or a later child at a depth already met, is
            // dropped. Records (depth 1, symbol 5) and (depth 1, symbol 7) with two children of
            // symbol 5 at depth 1: the first stays, the second goes.
            if (at < 0 || met[first])
            {
                return false;
            }
            met[first] = 1;
            held[first] = present[first]->id == child.baseSprite->id;
            return held[first] != 0;
        });
    // A later record at a depth adds a child of another symbol there, once for each symbol.
    KeyIndex laterPairs(depthsRepeat ? present.size() : 0);
    std::vector<std::size_t> made;
    for (std::size_t k = 0; k < present.size(); ++k)
    {
        const swfDecoder::MovieClipProxy& record = *present[k];
        const auto first = static_cast<std::size_t>(firstAtDepth.find(depthKey(record.depth)));
        // A later record is held when it repeats its depth's first symbol or its pair was already
        // met; the emplaced 0 is unused. Records at depth 3 with symbols 5, 7, 7: record 0 makes a
        // child unless one stayed, record 1 makes one, record 2 makes none.
        const bool holds = first == k ? held[k] != 0
                                      : record.id == present[first]->id ||
                                            !laterPairs.emplace(ChildLookup::key(record.id, record.depth), 0).second;
        if (!holds)
        {
            made.push_back(k);
        }
    }
    return made;
}

void Sprite::applyFrameChanges()
{
    const auto& removed = currentFrame->movieclipRemove;
    if (!removed.empty())
    {
        // Each removal takes the first child left at its depth: of a depth, the first so many children go.
        KeyIndex depthOf(removed.size());
        std::vector<std::size_t> removals;
        for (const auto& record : removed)
        {
            const auto [at, added] = depthOf.emplace(depthKey(record->depth), static_cast<int32_t>(removals.size()));
            if (added)
            {
                removals.push_back(0);
            }
            ++removals[static_cast<std::size_t>(at)];
        }
        keepChildren(
            [&](const Sprite& child)
            {
                const int32_t at = depthOf.find(depthKey(child.depth));
                // A child at a depth not removed, or whose count is used up, stays; each drop
                // lowers the count, so the earliest children of a depth go.
                if (at < 0 || removals[static_cast<std::size_t>(at)] == 0)
                {
                    return true;
                }
                --removals[static_cast<std::size_t>(at)];
                return false;
            });
    }
    // Additions follow removals, so a frame that removes and adds at one depth keeps the new
    // child.
    for (const auto& added : currentFrame->movieclipAdded)
    {
        addChild(*added);
    }
}

template <class Keep> void Sprite::keepChildren(Keep keep)
{
    std::size_t kept = 0;
    for (std::size_t k = 0; k < mChildren.size(); ++k)
    {
        if (!keep(std::as_const(*mChildren[k])))
        {
            // The game may still hold the child; it then measures as a clip without a parent clip.
            mChildren[k]->mMoviClipParent = nullptr;
            continue;
        }
        // Compacts in place: kept children slide down over dropped ones in their order, and the
        // vector shrinks once at the end.
        if (kept != k)
        {
            mChildren[kept] = std::move(mChildren[k]);
        }
        ++kept;
    }
    // The count moves once for a call that dropped any child and not at all otherwise, so a match
    // outlives a call that keeps every child.
    if (kept < mChildren.size())
    {
        mChildren.resize(kept);
        ++mChildrenChanges;
    }
}

void Sprite::addChild(const swfDecoder::MovieClipProxy& proxy)
{
    std::shared_ptr<Sprite> child;
    if (proxy.type == PlaceType::Sprite)
    {
        // Built with this clip's movie name, so a child symbol comes from the same movie; its
        // constructor shows its frame 0 and builds its own children.
        child = std::make_shared<Sprite>(name, proxy.id);
    }
    else
    {
        child = std::make_shared<Button>(name, proxy.id);
    }
    // Placed before it is linked: its addition is the one change it makes to the children.
    child->setInstaceInfo(proxy);
    child->mMoviClipParent = this;
    mChildren.push_back(std::move(child));
    ++mChildrenChanges;
}

void Sprite::setInstaceInfo(const swfDecoder::MovieClipProxy& proxy)
{
    // Names compare as optional views, so a missing name and an empty one differ; an unchanged
    // depth and name moves no count.
    if (proxy.depth == mDepth && textOf(proxy.instanceName) == textOf(instanceName))
    {
        return;
    }
    if (mMoviClipParent)
    {
        // The parent's matches key on this child's depth, so a new depth makes them stale.
        ++mMoviClipParent->mChildrenChanges;
    }
    mDepth = proxy.depth;
    instanceName.reset();
    if (proxy.instanceName)
    {
        instanceName.emplace(*proxy.instanceName);
    }
}

void Sprite::render(com::gEngine::painters::PaintMode& paintMode, const FastMatrix4& transform)
{
    if (!visible)
    {
        return;
    }
    // The filter the draw starts is the one it ends.
    const std::shared_ptr<com::gEngine::Filter> drawingFilter = filter;
    if (drawingFilter)
    {
        drawingFilter->filterStart(*this, paintMode);
    }
    else
    {
        paintMode.render();
    }
    renderSprite(paintMode, transform, false);
    if (drawingFilter)
    {
        drawingFilter->filterEnd(paintMode);
    }
}

void Sprite::renderSprite(com::gEngine::painters::PaintMode& paintMode, const FastMatrix4& transform, bool asIs)
{
    // Held for the draw: the frame outlives the lookup made from it.
    const std::shared_ptr<const swfDecoder::Frame> frame = currentFrame;
    // A frame with no items returns before the reset, leaving minMax as the last draw left it.
    if (!frame || frame->shapeProxys.empty())
    {
        return;
    }
    minMax.reset();
    // One match for the whole frame, made before any child draws; each child then builds its own.
    ChildLookup drawn(*this, *frame);
    const FastMatrix4 inside = clipMatrix(transform);
    for (size_t k = 0; k < frame->shapeProxys.size(); ++k)
    {
        const swfDecoder::PlaceDisplay& item = *frame->shapeProxys[k];
        const FastMatrix4 m = asIs ? transform : itemMatrix(inside, item);
        if (item.placesClip())
        {
            if (const std::shared_ptr<Sprite> child = drawn.find(k))
            {
                // The placing item sets the child's painter index before the child draws.
                child->blend = blendMode(item.blendMode);
                child->render(paintMode, m);
                // The child's bounds were transformed by the full matrix it drew with, so they
                // merge as they are.
                minMax.merge(child->minMax);
            }
            continue;
        }
        const auto shape = data->getShape(item.id);
        if (!shape)
        {
            continue;
        }
        shapeBounds(*shape);
        minMaxShapes.transform(m);
        minMax.merge(minMaxShapes);
        // The clip's own index picks the painter; at() throws for an index past 2.
        const size_t painterIndex = static_cast<size_t>(blend);
        if (item.hasColorTransform)
        {
            const auto& painter = colorPainters.at(painterIndex);
            paintMode.changePainter(painter, paintInfo);
            painter->setRenderInfo(m, shape->vertexBuffer, shape->indexBuffer);
            painter->setColorTransforms(item.colorAdd, item.colorMultiply);
        }
        else
        {
            const auto& painter = simplePainters.at(painterIndex);
            paintMode.changePainter(painter, paintInfo);
            painter->setRenderInfo(m, shape->vertexBuffer, shape->indexBuffer);
        }
        // One draw per shape item.
        paintMode.render();
    }
}

void Sprite::shapeBounds(const ShapeDrawInfo& shape)
{
    minMaxShapes.setFrom(shape.bounds);
}

int32_t Sprite::blendMode(swfDecoder::format::BlendMode mode)
{
    // Only the additive mode is mapped; index 1 never comes from here.
    if (mode == swfDecoder::format::BlendMode::BAdd)
    {
        lang::trace("blendAdd");
        return 2;
    }
    return 0;
}

FastMatrix4 Sprite::placementMatrix(const swfDecoder::PlaceDisplay& item, float offX, float offY)
{
    const auto& m = item.matrix;
    // SWF translations are in twips, 20 to a pixel: 300 twips with offX 2 give x 17.
    FastMatrix4 p =
        FastMatrix4::translation(static_cast<float>(m.translate.x / 20.0 + static_cast<double>(offX)),
                                 static_cast<float>(m.translate.y / 20.0 + static_cast<double>(offY)), 0.0f);
    if (m.scale)
    {
        p = p.multmat(FastMatrix4::scale(static_cast<float>(m.scale->x), static_cast<float>(m.scale->y), 1.0f));
    }
    if (m.rotate)
    {
        p._10 = static_cast<float>(m.rotate->rs1);
        p._01 = static_cast<float>(m.rotate->rs0);
    }
    return p;
}

FastMatrix4 Sprite::clipMatrix(const FastMatrix4& transform) const
{
    const auto c = static_cast<float>(cosAngle);
    const auto s = static_cast<float>(sinAngle);
    // T(x, y) × R × S(scaleX, scaleY) in one matrix.
    const FastMatrix4 local(scaleX * c, -scaleY * s, 0, x, scaleX * s, scaleY * c, 0, y, 0, 0, 1, 0, 0, 0, 0, 1);
    return transform.multmat(local);
}

FastMatrix4 Sprite::itemMatrix(const FastMatrix4& inside, const swfDecoder::PlaceDisplay& item) const
{
    return inside.multmat(placementMatrix(item, offsetX, offsetY));
}

void Sprite::getDrawArea(com::helpers::MinMax& area)
{
    area.merge(minMax);
}

com::helpers::MinMax Sprite::getArea()
{
    // Only clips that a frame made have a parent clip; others measure as empty.
    if (!moviClipParent)
    {
        return com::helpers::MinMax();
    }
    return moviClipParent->calculateAreaChild(*this);
}

com::helpers::MinMax Sprite::calculateAreaChild(const Sprite& child)
{
    com::helpers::MinMax area;
    const std::shared_ptr<const swfDecoder::Frame> frame = currentFrame;
    if (!frame)
    {
        return area;
    }
    // The items of the child's symbol and depth place the first child of that pair, which may be another.
    const auto [index, item] = placement(child, frame);
    if (item >= 0)
    {
        // The identity outer transform puts the area in the space this clip itself is placed in;
        // item -1 leaves it empty.
        mChildren[index]->calculateArea(
            area, true,
            itemMatrix(clipMatrix(FastMatrix4::identity()), *frame->shapeProxys[static_cast<size_t>(item)]));
    }
    return area;
}

std::pair<std::size_t, int32_t> Sprite::placement(const Sprite& child,
                                                  const std::shared_ptr<const swfDecoder::Frame>& frame)
{
    // Remade when there is none, when the frame has changed, or when the children changed since
    // the match.
    if (!mAreaLookup || mAreaFrame != frame || !mAreaLookup->current())
    {
        matchForAreas(frame);
    }
    // Each child is held once, so one that is not where the match saw it is no child of this clip.
    const std::size_t at = child.mIndexInParentClip;
    if (at >= mChildren.size() || mChildren[at].get() != &child)
    {
        return {0, -1};
    }
    return {at, mAreaLookup->itemOf(at)};
}

void Sprite::matchForAreas(const std::shared_ptr<const swfDecoder::Frame>& frame)
{
    mAreaFrame = frame;
    // The lookup keeps a reference to the frame, which mAreaFrame keeps alive.
    mAreaLookup.emplace(*this, *frame);
    for (std::size_t k = 0; k < mChildren.size(); ++k)
    {
        // Stored in each child so placement finds it without a search.
        mChildren[k]->mIndexInParentClip = k;
    }
}

void Sprite::calculateArea(com::helpers::MinMax& area, bool asIs, const FastMatrix4& transform)
{
    // A zero-length update first, so any pending jump rebuilds the children before they are
    // matched.
    update(0);
    const std::shared_ptr<const swfDecoder::Frame> frame = currentFrame;
    if (!frame)
    {
        return;
    }
    ChildLookup measured(*this, *frame);
    const FastMatrix4 inside = clipMatrix(transform);
    for (size_t k = 0; k < frame->shapeProxys.size(); ++k)
    {
        const swfDecoder::PlaceDisplay& item = *frame->shapeProxys[k];
        const FastMatrix4 m = asIs ? transform : itemMatrix(inside, item);
        if (item.placesClip())
        {
            if (const std::shared_ptr<Sprite> child = measured.find(k))
            {
                child->blend = blendMode(item.blendMode);
                // With asIs the child measures each of its items with m as it stands.
                child->calculateArea(area, true, m);
            }
            continue;
        }
        if (const auto shape = data->getShape(item.id))
        {
            shapeBounds(*shape);
            minMaxShapes.transform(m);
            // Unlike render, this merges into the caller's area and leaves minMax alone.
            area.merge(minMaxShapes);
        }
    }
}

std::shared_ptr<Sprite> Sprite::getMovieClip(const std::string& instanceName_) const
{
    const std::string wanted = lowerCase(instanceName_);
    for (const auto& child : children)
    {
        // A child without a name compares as empty, so an empty name asked for finds the first
        // unnamed child.
        if (lowerCase(child->instanceName.value_or("")) == wanted)
        {
            return child;
        }
    }
    return nullptr;
}

std::shared_ptr<Sprite> Sprite::getMovieClipAt(int32_t index) const
{
    if (index < 0 || index >= totalChildren())
    {
        return nullptr;
    }
    return children[static_cast<size_t>(index)];
}

FastMatrix3 Sprite::getTransformation()
{
    const auto c = static_cast<float>(cosAngle);
    const auto s = static_cast<float>(sinAngle);
    // Unlike clipMatrix, the offsets join the translation here.
    return FastMatrix3(scaleX * c, -scaleY * s, x + offsetX, scaleX * s, scaleY * c, y + offsetY, 0, 0, 1);
}

FastMatrix3 Sprite::getFinalTransformation()
{
    if (const auto container = parent.lock())
    {
        // Only the direct container's transformation is composed.
        return container->getTransformation().multmat(getTransformation());
    }
    return getTransformation();
}

void Sprite::removeFromParent()
{
    if (const auto container = parent.lock())
    {
        container->remove(this);
    }
}

} // namespace extraSwf::display
