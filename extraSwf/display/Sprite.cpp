#include "extraSwf/display/Sprite.h"

#include "com/gEngine/Filter.h"
#include "com/gEngine/display/Blend.h"
#include "com/gEngine/display/IDrawContainer.h"
#include "com/gEngine/painters/PaintMode.h"
#include "extraSwf/SwfDB.h"
#include "extraSwf/display/Button.h"
#include "lang/Error.h"
#include "lang/Text.h"
#include "lang/Trace.h"

#include <cctype>
#include <cmath>

namespace extraSwf::display
{

using com::gEngine::display::Blend;
using kha::math::FastMatrix3;
using kha::math::FastMatrix4;
using swfDecoder::PlaceType;

std::array<std::shared_ptr<SwfPainter>, 3> Sprite::simplePainters;
std::array<std::shared_ptr<SwfPainterColorTransform>, 3> Sprite::colorPainters;
com::gEngine::painters::PaintInfo Sprite::paintInfo;
bool Sprite::paintersInitialized = false;

namespace
{

std::shared_ptr<SpriteDrawInfo> symbolOf(const SwfData& data, int32_t id)
{
    auto sprite = data.getSprite(id);
    if (!sprite)
    {
        throw lang::Error(lang::cat("swf ", data.name, " has no symbol with id ", id));
    }
    return sprite;
}

std::string lowerCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool placesClip(const swfDecoder::PlaceDisplay& item)
{
    return item.type == PlaceType::Sprite || item.type == PlaceType::Button;
}

} // namespace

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
    for (const auto& child : children)
    {
        if (child->moviClipParent == this)
        {
            child->moviClipParent = nullptr;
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
    cosAngle = std::cos(value);
    sinAngle = std::sin(value);
    rotation = value;
    return value;
}

void Sprite::update(double dt)
{
    bool jumped = timeline.frameJump;
    const int32_t shown = timeline.currentFrame;
    timeline.update(dt);
    jumped = jumped || timeline.frameJump;
    // A timeline that stops on the frame it already shows reports a change, but that frame's additions
    // are in place: applying them again would duplicate its child clips.
    const bool moved = timeline.frameChange && timeline.currentFrame != shown;
    const int32_t index = timeline.currentFrame;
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
    for (size_t k = 0; k < children.size(); ++k)
    {
        const std::shared_ptr<Sprite> child = children[k];
        child->update(dt);
    }
}

void Sprite::rebuildChildren()
{
    const auto& present = currentFrame->currentMovieClips;
    for (size_t k = children.size(); k-- > 0;)
    {
        const Sprite& child = *children[k];
        const swfDecoder::MovieClipProxy* record = nullptr;
        for (const auto& proxy : present)
        {
            if (proxy->depth == child.depth)
            {
                record = proxy.get();
                break;
            }
        }
        bool duplicate = false;
        for (size_t j = 0; j < k; ++j)
        {
            duplicate = duplicate || children[j]->depth == child.depth;
        }
        if (!record || record->id != child.baseSprite->id || duplicate)
        {
            dropChild(children.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    for (const auto& proxy : present)
    {
        bool found = false;
        for (const auto& child : children)
        {
            found = found || (child->depth == proxy->depth && child->baseSprite->id == proxy->id);
        }
        if (!found)
        {
            addChild(*proxy);
        }
    }
}

void Sprite::applyFrameChanges()
{
    for (const auto& removed : currentFrame->movieclipRemove)
    {
        for (auto it = children.begin(); it != children.end(); ++it)
        {
            if ((*it)->depth == removed->depth)
            {
                dropChild(it);
                break;
            }
        }
    }
    for (const auto& added : currentFrame->movieclipAdded)
    {
        addChild(*added);
    }
}

void Sprite::dropChild(std::vector<std::shared_ptr<Sprite>>::iterator child)
{
    // The game may still hold the child; it then measures as a clip without a parent clip.
    (*child)->moviClipParent = nullptr;
    children.erase(child);
}

void Sprite::addChild(const swfDecoder::MovieClipProxy& proxy)
{
    std::shared_ptr<Sprite> child;
    if (proxy.type == PlaceType::Sprite)
    {
        child = std::make_shared<Sprite>(name, proxy.id);
    }
    else
    {
        child = std::make_shared<Button>(name, proxy.id);
    }
    child->moviClipParent = this;
    child->setInstaceInfo(proxy);
    children.push_back(std::move(child));
}

void Sprite::setInstaceInfo(const swfDecoder::MovieClipProxy& proxy)
{
    depth = proxy.depth;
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
    if (filter)
    {
        filter->filterStart(*this, paintMode);
    }
    else
    {
        paintMode.render();
    }
    renderSprite(paintMode, transform, false);
    if (filter)
    {
        filter->filterEnd(paintMode);
    }
}

void Sprite::renderSprite(com::gEngine::painters::PaintMode& paintMode, const FastMatrix4& transform, bool asIs)
{
    // Held: a button's callback may change this clip while it draws.
    const std::shared_ptr<swfDecoder::Frame> frame = currentFrame;
    if (!frame || frame->shapeProxys.empty())
    {
        return;
    }
    minMax.reset();
    for (size_t k = 0; k < frame->shapeProxys.size(); ++k)
    {
        const swfDecoder::PlaceDisplay& item = *frame->shapeProxys[k];
        const FastMatrix4 m = itemMatrix(transform, item, asIs);
        if (placesClip(item))
        {
            if (const std::shared_ptr<Sprite> child = childFor(item))
            {
                child->blend = blendMode(item.blendMode);
                child->render(paintMode, m);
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
        paintMode.render();
    }
}

void Sprite::shapeBounds(const ShapeDrawInfo& shape)
{
    minMaxShapes.setFrom(shape.bounds);
}

int32_t Sprite::blendMode(swfDecoder::format::BlendMode mode)
{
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

FastMatrix4 Sprite::itemMatrix(const FastMatrix4& transform, const swfDecoder::PlaceDisplay& item, bool asIs) const
{
    if (asIs)
    {
        return transform;
    }
    const auto c = static_cast<float>(cosAngle);
    const auto s = static_cast<float>(sinAngle);
    // T(x, y) × R × S(scaleX, scaleY) in one matrix.
    const FastMatrix4 local(scaleX * c, -scaleY * s, 0, x, scaleX * s, scaleY * c, 0, y, 0, 0, 1, 0, 0, 0, 0, 1);
    return transform.multmat(local).multmat(placementMatrix(item, offsetX, offsetY));
}

std::shared_ptr<Sprite> Sprite::childFor(const swfDecoder::PlaceDisplay& item) const
{
    for (const auto& child : children)
    {
        if (child->baseSprite->id == item.id && child->depth == item.depth)
        {
            return child;
        }
    }
    return nullptr;
}

void Sprite::getDrawArea(com::helpers::MinMax& area)
{
    area.merge(minMax);
}

com::helpers::MinMax Sprite::getArea()
{
    if (!moviClipParent)
    {
        return com::helpers::MinMax();
    }
    return moviClipParent->calculateAreaChild(*this);
}

com::helpers::MinMax Sprite::calculateAreaChild(const Sprite& child)
{
    com::helpers::MinMax area;
    const std::shared_ptr<swfDecoder::Frame> frame = currentFrame;
    if (!frame)
    {
        return area;
    }
    for (const auto& item : frame->shapeProxys)
    {
        if (!placesClip(*item))
        {
            continue;
        }
        const std::shared_ptr<Sprite> found = childFor(*item);
        if (found.get() == &child)
        {
            found->calculateArea(area, true, itemMatrix(FastMatrix4::identity(), *item, false));
            return area;
        }
    }
    return area;
}

void Sprite::calculateArea(com::helpers::MinMax& area, bool asIs, const FastMatrix4& transform)
{
    update(0);
    const std::shared_ptr<swfDecoder::Frame> frame = currentFrame;
    if (!frame)
    {
        return;
    }
    for (const auto& item : frame->shapeProxys)
    {
        const FastMatrix4 m = itemMatrix(transform, *item, asIs);
        if (placesClip(*item))
        {
            if (const std::shared_ptr<Sprite> child = childFor(*item))
            {
                child->blend = blendMode(item->blendMode);
                child->calculateArea(area, true, m);
            }
            continue;
        }
        if (const auto shape = data->getShape(item->id))
        {
            shapeBounds(*shape);
            minMaxShapes.transform(m);
            area.merge(minMaxShapes);
        }
    }
}

std::shared_ptr<Sprite> Sprite::getMovieClip(const std::string& instanceName_) const
{
    const std::string wanted = lowerCase(instanceName_);
    for (const auto& child : children)
    {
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
    return FastMatrix3(scaleX * c, -scaleY * s, x + offsetX, scaleX * s, scaleY * c, y + offsetY, 0, 0, 1);
}

FastMatrix3 Sprite::getFinalTransformation()
{
    if (const auto container = parent.lock())
    {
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
