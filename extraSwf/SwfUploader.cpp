#include "extraSwf/SwfUploader.h"

#include "extraSwf/SwfDB.h"
#include "extraSwf/SwfData.h"
#include "extraSwf/display/SpriteDrawInfo.h"
#include "extraSwf/swfDecoder/HelperTransforms.h"
#include "kha/graphics4/VertexStructure.h"
#include "lang/Error.h"
#include "lang/ReadOnly.h"
#include "lang/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>

namespace extraSwf
{

using swfDecoder::ColorType;
using swfDecoder::ShapeInfo;
using swfDecoder::format::ColorTerms;
using swfDecoder::format::Rgba;

namespace
{

constexpr int32_t kFloatsPerVertex = 7;

int32_t pieceVertices(const std::vector<double>& coordinates)
{
    return static_cast<int32_t>(coordinates.size() / 2);
}

void checkPieces(const ShapeInfo& shape)
{
    if (shape.indexes.size() != shape.vertexs.size() || shape.colors.size() != shape.vertexs.size())
    {
        throw lang::Error(lang::cat("swf shape ", shape.id, " has unaligned mesh pieces"));
    }
}

// The gradient position of a point in twips: along the gradient square's x axis, -16384 to 16384 twips
// mapping to 0 to 1, clamped as SWF pads with the end colours. A singular or non-finite matrix gives the
// middle of the gradient.
class GradientAxis
{
public:
    explicit GradientAxis(const swfDecoder::format::MatrixRecord& m)
    {
        const double sx = m.scale ? m.scale->x : 1.0;
        sy = m.scale ? m.scale->y : 1.0;
        rs1 = m.rotate ? m.rotate->rs1 : 0.0;
        const double rs0 = m.rotate ? m.rotate->rs0 : 0.0;
        det = sx * sy - rs1 * rs0;
        tx = m.translate.x;
        ty = m.translate.y;
        usable = det != 0.0 && std::isfinite(det);
    }

    double at(double x, double y) const
    {
        if (!usable)
        {
            return 0.5;
        }
        const double u = (sy * (x - tx) - rs1 * (y - ty)) / det;
        const double t = u / 32768.0 + 0.5;
        return std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.5;
    }

private:
    double det = 0.0;
    double sy = 1.0;
    double rs1 = 0.0;
    double tx = 0.0;
    double ty = 0.0;
    bool usable = false;
};

struct Premultiplied
{
    double r;
    double g;
    double b;
    double a;
};

// Colour values in 0 to 255, the transform's add terms in 1/255 and multipliers in 1/256.
Premultiplied transformed(double r, double g, double b, double a, const ColorTerms& add, const ColorTerms& mul)
{
    const double alpha = SwfUploader::limit((add.a + a * mul.a / 256.0) / 255.0);
    auto channel = [&](double value, int32_t addTerm, int32_t mulTerm)
    { return SwfUploader::limit(((value * mulTerm / 256.0 + addTerm) / 255.0) * alpha); };
    return {channel(r, add.r, mul.r), channel(g, add.g, mul.g), channel(b, add.b, mul.b), alpha};
}

// A vertex's position: the point in twips to pixels, then through the matrix.
inline void writePosition(float* out, double x, double y, const kha::math::FastMatrix3& m)
{
    const float px = static_cast<float>(x / 20.0);
    const float py = static_cast<float>(y / 20.0);
    const float w = m._02 * px + m._12 * py + m._22;
    out[0] = (m._00 * px + m._10 * py + m._20) / w;
    out[1] = (m._01 * px + m._11 * py + m._21) / w;
    out[2] = 0.0f;
}

// The colour as the vertices hold it.
std::array<float, 4> floatsOf(const Premultiplied& c)
{
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
}

void writeColor(float* out, const std::array<float, 4>& rgba)
{
    std::copy(rgba.begin(), rgba.end(), out + 3);
}

// The piece's vertices in one colour from out on; returns the float behind the last. The matrix comes by value,
// so that no float written through out can change it and it stays in registers.
float* writeSolidPiece(float* out, const std::vector<double>& xy, const std::array<float, 4>& rgba,
                       kha::math::FastMatrix3 m)
{
    for (size_t k = 0; k + 1 < xy.size(); k += 2, out += kFloatsPerVertex)
    {
        writePosition(out, xy[k], xy[k + 1], m);
        writeColor(out, rgba);
    }
    return out;
}

// The piece's vertices, each in the colour of its place along the gradient, from out on; returns the float
// behind the last. The matrix comes by value, as above.
float* writeGradientPiece(float* out, const std::vector<double>& xy, const ColorType::Gradient& gradient,
                          kha::math::FastMatrix3 m, const ColorTerms& add, const ColorTerms& mul)
{
    const GradientAxis axis(gradient.matrix);
    const Rgba& c0 = gradient.color0;
    const Rgba& c1 = gradient.color1;
    for (size_t k = 0; k + 1 < xy.size(); k += 2, out += kFloatsPerVertex)
    {
        const double t = axis.at(xy[k], xy[k + 1]);
        auto mix = [t](int32_t from, int32_t to) { return from * (1.0 - t) + to * t; };
        writePosition(out, xy[k], xy[k + 1], m);
        writeColor(out,
                   floatsOf(transformed(mix(c0.r, c1.r), mix(c0.g, c1.g), mix(c0.b, c1.b), mix(c0.a, c1.a), add, mul)));
    }
    return out;
}

// The first count elements of storage that one shape after another writes in: it grows to the largest shape and is
// never cleared, as each shape overwrites its part.
template <class T> std::span<T> reused(std::vector<T>& storage, int64_t count)
{
    const auto size = static_cast<size_t>(std::max<int64_t>(count, 0));
    if (storage.size() < size)
    {
        storage.resize(size);
    }
    return std::span<T>(storage).first(size);
}

// Zeros what a shape leaves unwritten behind its data, as a fresh buffer holds there.
template <class T> void zeroFrom(std::span<T> data, size_t end)
{
    std::fill(data.begin() + static_cast<std::ptrdiff_t>(std::min(end, data.size())), data.end(), T{0});
}

size_t indexTotal(const ShapeInfo& shape)
{
    size_t total = 0;
    for (const auto& piece : shape.indexes)
    {
        total += piece.size();
    }
    return total;
}

} // namespace

void SwfUploader::upload(const kha::internal::BytesBlob& blob, const std::string& name_, Done done, double optimize,
                         double scale, bool bake)
{
    upload(std::span<const uint8_t>(blob.toBytes()), name_, std::move(done), optimize, scale, bake);
}

void SwfUploader::upload(std::span<const uint8_t> bytes, const std::string& name_, Done done, double optimize,
                         double scale, bool bake)
{
    name = name_;
    finish = std::move(done);
    swfDecoder::SwfImporter importer;
    if (bake)
    {
        importer.decode(bytes, optimize, scale, [this](swfDecoder::SwfImporter& imp) { onFinishBake(imp); });
    }
    else
    {
        importer.decode(
            bytes, optimize, scale, [this](swfDecoder::SwfImporter& imp) { onFinish(imp); },
            [this](const std::shared_ptr<ShapeInfo>& shape) { uploadShape(shape); });
    }
}

void SwfUploader::uploadShape(const std::shared_ptr<ShapeInfo>& shape)
{
    if (shape->vertexCount == 0)
    {
        return;
    }
    const auto& b = shape->bounds;
    com::helpers::MinMax bounds;
    bounds.set(static_cast<float>(b.left / 20.0), static_cast<float>(b.top / 20.0), static_cast<float>(b.right / 20.0),
               static_cast<float>(b.bottom / 20.0));
    // The buffers are made with their contents, written first in storage that the shapes share.
    const std::span<float> vertices = reused(mVertices, int64_t{shape->vertexCount} * kFloatsPerVertex);
    const int32_t verticesEnd =
        addShape(vertices, *shape, 0, kha::math::FastMatrix3::identity(), std::nullopt, std::nullopt);
    zeroFrom(vertices, static_cast<size_t>(verticesEnd));
    auto vertexBuffer =
        std::make_shared<kha::graphics4::VertexBuffer>(vertexStructure(), kha::graphics4::Usage::StaticUsage, vertices);
    const std::span<uint32_t> indices = reused(mIndices, shape->indexCount);
    addIndex(indices, *shape, 0, 0);
    zeroFrom(indices, indexTotal(*shape));
    auto indexBuffer = std::make_shared<kha::graphics4::IndexBuffer>(kha::graphics4::Usage::StaticUsage, indices);
    // The same ShapeInfo may sit in the hit-shape list, which needs only its id, counts and bounds.
    shape->vertexs = {};
    shape->indexes = {};
    shape->colors = {};
    shapesDrawInfo.push_back(
        std::make_shared<display::ShapeDrawInfo>(shape->id, std::move(vertexBuffer), std::move(indexBuffer), bounds));
}

void SwfUploader::onFinish(swfDecoder::SwfImporter& importer)
{
    // The movie takes the timelines' frames and the hit shapes over, copying what other code also holds: once it is
    // registered, nothing writable that its clips and buttons read is left to the code that ran the import.
    std::vector<std::shared_ptr<const display::SpriteDrawInfo>> sprites;
    for (const auto& sprite : importer.sprites)
    {
        sprites.push_back(std::make_shared<display::SpriteDrawInfo>(std::move(*sprite)));
    }
    std::vector<std::shared_ptr<const swfDecoder::ShapeInfo>> hitShapes;
    for (auto& shape : std::exchange(importer.shapesHit, {}))
    {
        hitShapes.push_back(lang::readOnly(std::move(shape)));
    }
    SwfDB::get_i()->add(std::make_shared<SwfData>(name, importer.FPS, sprites, shapesDrawInfo, hitShapes));
    shapesDrawInfo = {};
    const Done done = std::move(finish);
    finish = nullptr;
    if (!done)
    {
        throw lang::Error(lang::cat("swf ", name, " was uploaded without a completion callback"));
    }
    done();
}

void SwfUploader::onFinishBake(swfDecoder::SwfImporter& importer)
{
    std::map<int32_t, std::shared_ptr<ShapeInfo>> shapes;
    for (const auto& shape : importer.shapes)
    {
        shapes.emplace(shape->id, shape);
    }
    auto shapeOf = [&shapes](int32_t id) -> std::shared_ptr<ShapeInfo>
    {
        const auto found = shapes.find(id);
        return found == shapes.end() ? nullptr : found->second;
    };
    const std::unordered_set<int32_t> buttons(importer.buttonIds.begin(), importer.buttonIds.end());
    std::unordered_set<int32_t> buttonShapes;
    for (const auto& sprite : importer.sprites)
    {
        const bool button = buttons.contains(sprite->id);
        for (const auto& frame : sprite->frames)
        {
            if (!button)
            {
                bakeFrame(*frame, shapeOf, importer.budget());
                continue;
            }
            for (const auto& place : frame->shapeProxys)
            {
                buttonShapes.insert(place->id);
            }
        }
    }
    // After baking, as uploading a shape drops the CPU lists a baked frame may still need.
    for (const auto& [id, shape] : shapes)
    {
        if (buttonShapes.contains(id))
        {
            uploadShape(shape);
        }
    }
    onFinish(importer);
}

void SwfUploader::bakeFrame(swfDecoder::Frame& frame, const std::function<std::shared_ptr<ShapeInfo>(int32_t)>& shapeOf,
                            swfDecoder::ImportBudget& budget)
{
    auto shapeAt = [&](const swfDecoder::PlaceDisplay& place)
    { return place.type == swfDecoder::PlaceType::Shape ? shapeOf(place.id) : nullptr; };
    int64_t vertices = 0;
    int64_t indices = 0;
    for (const auto& place : frame.shapeProxys)
    {
        if (const auto shape = shapeAt(*place))
        {
            budget.spend(swfDecoder::ImportBudget::Cost::BakedVertices, shape->vertexCount);
            budget.spend(swfDecoder::ImportBudget::Cost::BakedPieces, static_cast<int64_t>(shape->vertexs.size()));
            vertices += shape->vertexCount;
            indices += shape->indexCount;
        }
    }
    if (std::max(vertices * kFloatsPerVertex, indices) > INT32_MAX)
    {
        throw lang::Error(lang::cat("swf ", name, ": a baked frame of ", vertices, " vertices passes one buffer"));
    }
    // A frame without vertices gets empty buffers, so that every frame has its baked mesh and its id.
    auto vertexBuffer = createVertexBuffer(static_cast<int32_t>(vertices));
    auto indexBuffer = createIndexBuffer(static_cast<int32_t>(indices));
    std::span<float> vertexData = vertexBuffer->lock();
    std::span<uint32_t> indexData = indexBuffer->lock();
    com::helpers::MinMax frameBounds;
    frameBounds.reset();
    com::helpers::MinMax scratch;
    int32_t floatOffset = 0;
    int32_t vertexOffset = 0;
    int32_t indexPosition = 0;
    const int32_t id = --indexNewShapes;
    auto record = swfDecoder::makeImported<swfDecoder::format::PlaceObject>();
    record->depth = 0;
    record->characterId = id;
    record->matrix = swfDecoder::format::MatrixRecord{};
    // The baked placement goes first, so the frame's child clips are drawn above its shapes.
    swfDecoder::Frame::Instances items;
    items.push_back(swfDecoder::makeImported<swfDecoder::PlaceDisplay>(record, swfDecoder::PlaceType::Shape));
    for (const auto& place : frame.shapeProxys)
    {
        const auto shape = shapeAt(*place);
        if (!shape)
        {
            items.push_back(place);
            continue;
        }
        const kha::math::FastMatrix3 m = swfDecoder::HelperTransforms::transformMatrix(place->matrix);
        floatOffset = addShape(vertexData, *shape, floatOffset, m, place->colorAdd, place->colorMultiply);
        const auto& b = shape->bounds;
        scratch.set(static_cast<float>(b.left / 20.0), static_cast<float>(b.top / 20.0),
                    static_cast<float>(b.right / 20.0), static_cast<float>(b.bottom / 20.0));
        scratch.transform3(m);
        frameBounds.merge(scratch);
        vertexOffset = addIndex(indexData, *shape, indexPosition, vertexOffset);
        indexPosition += shape->indexCount;
    }
    vertexBuffer->unlock();
    indexBuffer->unlock();
    shapesDrawInfo.push_back(std::make_shared<display::ShapeDrawInfo>(id, vertexBuffer, indexBuffer, frameBounds));
    frame.shapeProxys = std::move(items);
}

kha::graphics4::VertexStructure SwfUploader::vertexStructure()
{
    kha::graphics4::VertexStructure structure;
    structure.add("vertexPosition", kha::graphics4::VertexData::Float3);
    structure.add("vertexColor", kha::graphics4::VertexData::Float4);
    return structure;
}

std::shared_ptr<kha::graphics4::VertexBuffer> SwfUploader::createVertexBuffer(int32_t vertexCount)
{
    return std::make_shared<kha::graphics4::VertexBuffer>(vertexCount, vertexStructure(),
                                                          kha::graphics4::Usage::StaticUsage);
}

std::shared_ptr<kha::graphics4::IndexBuffer> SwfUploader::createIndexBuffer(int32_t indexCount)
{
    return std::make_shared<kha::graphics4::IndexBuffer>(indexCount, kha::graphics4::Usage::StaticUsage);
}

int32_t SwfUploader::addShape(std::span<float> vertexData, const ShapeInfo& shape, int32_t offset,
                              const kha::math::FastMatrix3& matrix, const std::optional<ColorTerms>& colorAdd,
                              const std::optional<ColorTerms>& colorMul)
{
    checkPieces(shape);
    const ColorTerms add = colorAdd.value_or(ColorTerms{0, 0, 0, 0});
    const ColorTerms mul = colorMul.value_or(ColorTerms{256, 256, 256, 256});
    int64_t floats = 0;
    for (const auto& piece : shape.vertexs)
    {
        floats += int64_t{pieceVertices(piece)} * kFloatsPerVertex;
    }
    if (floats > int64_t{shape.vertexCount} * kFloatsPerVertex || offset < 0 ||
        offset + floats > static_cast<int64_t>(vertexData.size()))
    {
        throw lang::Error(lang::cat("swf shape ", shape.id, " has more vertices than its buffer"));
    }
    // Pieces of one colour come in runs, such as the segments of one stroke: a run's colour is worked out once.
    std::optional<Rgba> runColor;
    std::array<float, 4> runFloats{};
    float* out = vertexData.data() + offset;
    for (size_t g = 0; g < shape.vertexs.size(); ++g)
    {
        const std::vector<double>& xy = shape.vertexs[g];
        if (const ColorType::Gradient* gradient = shape.colors[g].gradient())
        {
            out = writeGradientPiece(out, xy, *gradient, matrix, add, mul);
        }
        else
        {
            const Rgba& c = std::get<ColorType::Solid>(shape.colors[g].value).color;
            if (c != runColor)
            {
                runColor = c;
                runFloats = floatsOf(transformed(c.r, c.g, c.b, c.a, add, mul));
            }
            out = writeSolidPiece(out, xy, runFloats, matrix);
        }
    }
    return static_cast<int32_t>(out - vertexData.data());
}

int32_t SwfUploader::addIndex(std::span<uint32_t> indexData, const ShapeInfo& shape, int32_t start,
                              int32_t vertexOffset)
{
    checkPieces(shape);
    size_t position = static_cast<size_t>(std::max(start, 0));
    for (size_t g = 0; g < shape.indexes.size(); ++g)
    {
        const std::vector<int32_t>& piece = shape.indexes[g];
        const int32_t vertices = pieceVertices(shape.vertexs[g]);
        // Negative indices turn into large unsigned ones, so one comparison finds both ends; the piece is
        // written before it is judged, as a refused shape's buffer is never used.
        bool outside = piece.size() > indexData.size() - std::min(position, indexData.size());
        if (!outside)
        {
            uint32_t* out = indexData.data() + position;
            for (const int32_t index : piece)
            {
                outside |= static_cast<uint32_t>(index) >= static_cast<uint32_t>(vertices);
                *out++ = static_cast<uint32_t>(vertexOffset + index);
            }
        }
        if (outside)
        {
            throw lang::Error(lang::cat("swf shape ", shape.id, " has an index outside its mesh"));
        }
        position += piece.size();
        vertexOffset += vertices;
    }
    return vertexOffset;
}

double SwfUploader::limit(double value)
{
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

std::shared_ptr<const display::ShapeDrawInfo> SwfUploader::findShape(int32_t id) const
{
    for (const auto& shape : shapesDrawInfo)
    {
        if (shape->id == id)
        {
            return shape;
        }
    }
    return nullptr;
}

} // namespace extraSwf
