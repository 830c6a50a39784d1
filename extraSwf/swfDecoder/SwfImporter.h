#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/ImportBudget.h"
#include "extraSwf/swfDecoder/ShapeInfo.h"
#include "extraSwf/swfDecoder/ShapeWorkspace.h"
#include "extraSwf/swfDecoder/Sprite.h"
#include "extraSwf/swfDecoder/format/ButtonRecord.h"
#include "extraSwf/swfDecoder/format/PlaceObject.h"
#include "extraSwf/swfDecoder/format/Tag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace extraSwf::swfDecoder
{

// Turns the bytes of one SWF movie into CPU meshes of its shapes and decoded timelines of its main
// timeline, clips and buttons. The tags are read once into memory and walked twice: pass 1 creates a
// timeline for every DefineSprite and notes every button and hit-area shape, so that pass 2 recognises
// clips and buttons whatever the order of definitions and placements.
class SwfImporter
{
public:
    using FinishCallback = std::function<void(SwfImporter&)>;
    using ShapeCallback = std::function<void(const std::shared_ptr<ShapeInfo>&)>;

    // Runs the whole import, then calls onFinish (required) once with the importer. With onShape every
    // shape is handed over right after its conversion and `shapes` stays empty. The import spends on a
    // budget sized by the file (ImportBudget), the callbacks included, and stops with an error where it would
    // pass a limit; a movie some clip of which playback could not make is refused before onFinish
    // (ClipExpansion). Only lang::Error leaves it: running out of memory or any other failure becomes one.
    void decode(std::span<const uint8_t> bytes, double epsilon_, double scale_, const FinishCallback& onFinish,
                const ShapeCallback& onShape = nullptr);

    void processButtonAndSpriteDefinitions(const format::Tag& tag);
    void processTag(const format::Tag& tag, Sprite& target, const ShapeCallback& onShape);
    void placeObject(Sprite& target, const format::PlaceObject& record);
    bool isMovieclip(int32_t id) const;
    bool isButton(int32_t id) const;
    // "swf reading error" when no timeline has this id.
    std::shared_ptr<Sprite> getSprite(int32_t id) const;
    // The budget of the import in progress, for the callbacks' own costs.
    ImportBudget& budget() { return mBudget; }
    const ImportBudget& budget() const { return mBudget; }
    std::shared_ptr<Sprite> buttonToSprite(int32_t id, const ImportVector<format::ButtonRecord>& records);
    static std::shared_ptr<format::PlaceObject> buttonRecordToPlaceObject(const format::ButtonRecord& record);

    std::vector<std::shared_ptr<ShapeInfo>> shapes;
    // The main timeline first (id -1), then one per DefineSprite (nested ones before their holder), then
    // one per DefineButton2.
    std::vector<std::shared_ptr<Sprite>> sprites;
    ImportVector<int32_t> buttonIds;
    ImportVector<int32_t> shapesNeeded;
    std::vector<std::shared_ptr<ShapeInfo>> shapesHit;
    // The header's frame rate as stored: frames per second × 256.
    int32_t FPS = 0;
    bool finishReadingTags = false;
    double epsilon = 0.0;
    double scale = 0.0;

private:
    // Reads the tags and builds the shapes and timelines; the tags are released when it returns.
    void importTags(std::span<const uint8_t> bytes, const ShapeCallback& onShape);
    void defineShape(const format::DefineShapeTag& tag, const ShapeCallback& onShape);
    void placeButtonRecord(Sprite& sprite, const format::ButtonRecord& record);
    void commitFrame(Sprite& sprite, bool keep);
    void addSprite(const std::shared_ptr<Sprite>& sprite);
    // Spends what a placement, a modify (modify) or a removal at depth works on (Frame::editCost).
    void spendDisplayListWork(const Sprite& sprite, int32_t depth, bool modify = false);

    ImportBudget mBudget{0};
    // Shared by the shapes while the tags are imported.
    std::unique_ptr<ShapeWorkspace> mShapeWorkspace;
    // Lookups by id for every placement: the first timeline with each id, and the button ids.
    std::unordered_map<int32_t, std::shared_ptr<Sprite>, std::hash<int32_t>, std::equal_to<>,
                       ImportAllocator<std::pair<const int32_t, std::shared_ptr<Sprite>>>>
        mSpritesById;
    std::unordered_set<int32_t, std::hash<int32_t>, std::equal_to<>, ImportAllocator<int32_t>> mButtonIds;
};

} // namespace extraSwf::swfDecoder
