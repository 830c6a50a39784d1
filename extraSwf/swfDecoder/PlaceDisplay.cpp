#include "extraSwf/swfDecoder/PlaceDisplay.h"

#include <utility>

namespace extraSwf::swfDecoder
{

namespace
{

const format::ColorTerms noAdd{0, 0, 0, 0};
const format::ColorTerms noMultiply{256, 256, 256, 256};

std::optional<format::ColorTerms> addOf(const format::PlaceObject& record)
{
    return record.colorTransform ? std::optional(record.colorTransform->add.value_or(noAdd)) : std::nullopt;
}

std::optional<format::ColorTerms> multiplyOf(const format::PlaceObject& record)
{
    return record.colorTransform ? std::optional(record.colorTransform->mult.value_or(noMultiply)) : std::nullopt;
}

} // namespace

PlaceDisplay::PlaceDisplay(std::shared_ptr<const format::PlaceObject> record, PlaceType type_)
    : type(type_), tag(std::move(record))
{
    hasColorTransform = tag->colorTransform.has_value();
    colorAdd = addOf(*tag);
    colorMultiply = multiplyOf(*tag);
    blendMode = tag->blendMode.value_or(format::BlendMode::BNormal);
    depth = tag->depth;
    id = tag->characterId.value_or(0);
    matrix = tag->matrix.value_or(format::MatrixRecord{});
    nameInstace = tag->name;
}

std::shared_ptr<PlaceDisplay> PlaceDisplay::clone() const
{
    auto copy = std::make_shared<PlaceDisplay>(tag, type);
    copy->matrix = matrix;
    return copy;
}

bool PlaceDisplay::equalsItsClone() const
{
    // Id, depth, name, type and blend mode always follow `tag`, and a clone copies the matrix; only an update
    // whose colour transform lacks a part keeps this instance's term where a clone takes the default.
    return colorAdd == addOf(*tag) && colorMultiply == multiplyOf(*tag);
}

void PlaceDisplay::update(const format::PlaceObject& record)
{
    auto next = std::make_shared<format::PlaceObject>(*tag);
    if (record.matrix)
    {
        matrix.translate = record.matrix->translate;
        // Kept as designed: when neither side has a scale part, the rotate part stays as it was.
        if (matrix.scale || record.matrix->scale)
        {
            matrix.scale = record.matrix->scale;
            matrix.rotate = record.matrix->rotate;
        }
        next->matrix = record.matrix;
    }
    if (record.colorTransform)
    {
        hasColorTransform = true;
        colorAdd = record.colorTransform->add ? *record.colorTransform->add : colorAdd.value_or(noAdd);
        colorMultiply = record.colorTransform->mult ? *record.colorTransform->mult : colorMultiply.value_or(noMultiply);
        next->colorTransform = record.colorTransform;
    }
    else if (hasColorTransform && colorAdd == noAdd && colorMultiply == noMultiply)
    {
        hasColorTransform = false;
        colorAdd.reset();
        colorMultiply.reset();
        next->colorTransform.reset();
    }
    if (record.blendMode)
    {
        blendMode = *record.blendMode;
        next->blendMode = record.blendMode;
    }
    tag = std::move(next);
}

} // namespace extraSwf::swfDecoder
