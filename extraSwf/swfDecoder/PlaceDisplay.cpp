/*
 * Builds one frame's state of a placed character from its placing record and folds later modify
 * records into it. Colour is kept twice: as the effective add and multiply terms and as the raw
 * transform record. clone rebuilds the terms from the record alone, and equalsItsClone tells
 * whether that rebuild would change anything, so an unchanged instance can be shared with the next
 * frame.
 */
#include "extraSwf/swfDecoder/PlaceDisplay.h"

#include <utility>

namespace extraSwf::swfDecoder
{

namespace
{

// Identity terms: adding zero and multiplying by 256, which is 1.0 in the 8.8 fixed point of SWF
// colour transforms.
const format::ColorTerms noAdd{0, 0, 0, 0};
const format::ColorTerms noMultiply{256, 256, 256, 256};

std::optional<format::ColorTerms> addOf(const std::optional<format::ColorTransform>& transform)
{
    return transform ? std::optional(transform->add.value_or(noAdd)) : std::nullopt;
}

std::optional<format::ColorTerms> multiplyOf(const std::optional<format::ColorTransform>& transform)
{
    return transform ? std::optional(transform->mult.value_or(noMultiply)) : std::nullopt;
}

} // namespace

PlaceDisplay::PlaceDisplay(std::shared_ptr<const format::PlaceObject> record, PlaceType type_)
    : type(type_), tag(std::move(record))
{
    colorRecord = tag->colorTransform;
    hasColorTransform = colorRecord.has_value();
    colorAdd = addOf(colorRecord);
    colorMultiply = multiplyOf(colorRecord);
    blendMode = tag->blendMode.value_or(format::BlendMode::BNormal);
    depth = tag->depth;
    id = tag->characterId.value_or(0);
    matrix = tag->matrix.value_or(format::MatrixRecord{});
}

std::shared_ptr<PlaceDisplay> PlaceDisplay::clone() const
{
    auto copy = makeImported<PlaceDisplay>(*this);
    copy->hasColorTransform = colorRecord.has_value();
    copy->colorAdd = addOf(colorRecord);
    copy->colorMultiply = multiplyOf(colorRecord);
    return copy;
}

bool PlaceDisplay::equalsItsClone() const
{
    // Only an update whose colour transform lacks a part keeps this instance's term where a clone takes the
    // default.
    return colorAdd == addOf(colorRecord) && colorMultiply == multiplyOf(colorRecord);
}

void PlaceDisplay::update(const format::PlaceObject& record)
{
    if (record.matrix)
    {
        matrix.translate = record.matrix->translate;
        // Kept as designed: when neither side has a scale part, the rotate part stays as it was.
        if (matrix.scale || record.matrix->scale)
        {
            matrix.scale = record.matrix->scale;
            matrix.rotate = record.matrix->rotate;
        }
    }
    if (record.colorTransform)
    {
        hasColorTransform = true;
        // A part missing from the record keeps the current term: a record with only mult keeps an
        // earlier add of (10, 0, 0, 0), where clone would reset it to zero.
        colorAdd = record.colorTransform->add ? *record.colorTransform->add : colorAdd.value_or(noAdd);
        colorMultiply = record.colorTransform->mult ? *record.colorTransform->mult : colorMultiply.value_or(noMultiply);
        colorRecord = record.colorTransform;
    }
    else if (hasColorTransform && colorAdd == noAdd && colorMultiply == noMultiply)
    {
        hasColorTransform = false;
        colorAdd.reset();
        colorMultiply.reset();
        colorRecord.reset();
    }
    if (record.blendMode)
    {
        blendMode = *record.blendMode;
    }
}

} // namespace extraSwf::swfDecoder
