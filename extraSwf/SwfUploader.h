#pragma once

#include "extraSwf/display/ShapeDrawInfo.h"
#include "extraSwf/swfDecoder/ShapeInfo.h"
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "extraSwf/swfDecoder/format/Color.h"
#include "kha/graphics4/VertexStructure.h"
#include "kha/internal/BytesBlob.h"
#include "kha/math/FastMatrix3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace extraSwf
{

// Turns one movie into GPU meshes and registers it in SwfDB. Each shape becomes a static vertex buffer
// (x, y, 0 in pixels, then red, green, blue premultiplied by alpha, then alpha: 7 floats a vertex) and a
// static buffer of 32-bit indices, three a triangle.
//
// Bake mode merges the shapes placed in each frame of every clip timeline into one mesh with the placements'
// matrices and colour transforms applied, and puts one placement of that mesh (ids -1, -2, ...) at the
// front of the frame, before the child clips. Button timelines are not baked: their shapes are uploaded one
// by one, as they must stay hit-testable and drawable frame by frame.
class SwfUploader
{
public:
    using Done = std::function<void()>;

    // Imports, uploads and registers the movie, then calls done once; all before it returns.
    void upload(const kha::internal::BytesBlob& blob, const std::string& name_, Done done, double optimize,
                double scale, bool bake);
    void upload(std::span<const uint8_t> bytes, const std::string& name_, Done done, double optimize, double scale,
                bool bake);

    void uploadShape(const std::shared_ptr<swfDecoder::ShapeInfo>& shape);
    void onFinish(swfDecoder::SwfImporter& importer);
    void onFinishBake(swfDecoder::SwfImporter& importer);

    // Position (3 floats) and colour (4), as the shapes' buffers hold them.
    static kha::graphics4::VertexStructure vertexStructure();
    static std::shared_ptr<kha::graphics4::VertexBuffer> createVertexBuffer(int32_t vertexCount);
    static std::shared_ptr<kha::graphics4::IndexBuffer> createIndexBuffer(int32_t indexCount);
    // Writes the shape's vertices from float index offset on, through matrix (pixels) and the colour
    // transform (absent terms are the identity); returns the float index behind the last vertex.
    static int32_t addShape(std::span<float> vertexData, const swfDecoder::ShapeInfo& shape, int32_t offset,
                            const kha::math::FastMatrix3& matrix,
                            const std::optional<swfDecoder::format::ColorTerms>& colorAdd,
                            const std::optional<swfDecoder::format::ColorTerms>& colorMul);
    // Writes the shape's indices from position start on, rebased by vertexOffset; returns vertexOffset plus
    // the shape's vertex count (not the new index position).
    static int32_t addIndex(std::span<uint32_t> indexData, const swfDecoder::ShapeInfo& shape, int32_t start,
                            int32_t vertexOffset);
    static double limit(double value);
    std::shared_ptr<const display::ShapeDrawInfo> findShape(int32_t id) const;

    std::vector<std::shared_ptr<const display::ShapeDrawInfo>> shapesDrawInfo;
    Done finish;
    std::string name;
    int32_t indexNewShapes = 0;

private:
    // Spends the frame's vertices, and the pieces it walks to write them, on the import's budget before it
    // makes the buffers.
    void bakeFrame(swfDecoder::Frame& frame,
                   const std::function<std::shared_ptr<swfDecoder::ShapeInfo>(int32_t)>& shapeOf,
                   swfDecoder::ImportBudget& budget);

    // Where uploadShape writes a shape's vertices and indices before its buffers are made with them.
    std::vector<float> mVertices;
    std::vector<uint32_t> mIndices;
};

} // namespace extraSwf
