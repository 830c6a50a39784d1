// Outside material: tags and movies made by other projects' tools, with the records a reader of the
// published format is expected to produce. The fields this reader keeps are compared.

#include "extraSwf/swfDecoder/format/SwfReader.h"

#include "extraSwf/swfDecoder/SwfImporter.h"
#include "lang/Error.h"
#include "swf/SwfBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

namespace extraSwf::swfDecoder::format
{
namespace
{

using nlohmann::json;
namespace fs = std::filesystem;

// Parses one JSON file as a whole; a missing file or text that is not JSON makes json::parse
// throw, which fails the test that asked for it.
json readJson(const fs::path& path)
{
    std::ifstream in(path);
    return json::parse(in);
}

// The movie version a tag sample is read under ("# SWF version: 0x24" in its notes, or "swf5" in its
// name), else 10.
int32_t sampleVersion(const fs::path& dir)
{
    // A sample directory whose name ends in "-swf5" is read as version 5, without looking at its
    // notes.
    if (dir.filename().string().ends_with("-swf5"))
    {
        return 5;
    }
    std::ifstream in(dir / "src/input.txt");
    std::string line;
    const std::string version = "# SWF version: 0x";
    while (std::getline(in, line))
    {
        const size_t at = line.find(version);
        // Only a hex digit right after the prefix counts, so std::stoi never sees text it cannot
        // parse. A line that ends right at the prefix reads the string's terminating '\0', which
        // isxdigit rejects. With "0x24", stoi("24", base 16) gives 36.
        if (at != std::string::npos && std::isxdigit(static_cast<unsigned char>(line[at + version.size()])))
        {
            return std::stoi(line.substr(at + version.size()), nullptr, 16);
        }
    }
    // Notes without a version line, or a notes file that is missing, fall back to version 10.
    return 10;
}

Tag readSample(const fs::path& dir)
{
    const swftest::Bytes bytes = swftest::readFile(dir / "input.bytes");
    ByteReader in(bytes, "sample");
    // Each sample's bytes are one tag, header included, so the reader must stop exactly at their
    // end.
    Tag tag = SwfReader::readTag(in, sampleVersion(dir));
    EXPECT_TRUE(in.atEnd());
    return tag;
}

void expectMatrix(const MatrixRecord& m, const json& j)
{
    // The reader holds scale and rotation as doubles and the expected record holds them as 16.16
    // fixed-point integers, so 0.5 is compared as 32768. A part the reader did not store is
    // compared as a default-constructed Scale or Rotate.
    EXPECT_EQ(m.scale.value_or(MatrixRecord::Scale{}).x * 65536, j["scale_x"].get<double>());
    EXPECT_EQ(m.scale.value_or(MatrixRecord::Scale{}).y * 65536, j["scale_y"].get<double>());
    EXPECT_EQ(m.rotate.value_or(MatrixRecord::Rotate{}).rs0 * 65536, j["rotate_skew0"].get<double>());
    EXPECT_EQ(m.rotate.value_or(MatrixRecord::Rotate{}).rs1 * 65536, j["rotate_skew1"].get<double>());
    EXPECT_EQ(m.translate.x, j["translate_x"].get<int32_t>());
    EXPECT_EQ(m.translate.y, j["translate_y"].get<int32_t>());
}

void expectColorTransform(const std::optional<ColorTransform>& c, const json& j)
{
    if (!j.contains("color_transform"))
    {
        EXPECT_FALSE(c);
        return;
    }
    ASSERT_TRUE(c);
    const json& t = j["color_transform"];
    // A missing multiply part is taken as 256 on each channel, the 8.8 fixed-point 1.0, and a
    // missing add part as zeros, because the expected record lists all eight terms.
    const ColorTerms mult = c->mult.value_or(ColorTerms{256, 256, 256, 256});
    const ColorTerms add = c->add.value_or(ColorTerms{});
    EXPECT_EQ(mult, (ColorTerms{t["red_mult"], t["green_mult"], t["blue_mult"], t["alpha_mult"]}));
    EXPECT_EQ(add, (ColorTerms{t["red_add"], t["green_add"], t["blue_add"], t["alpha_add"]}));
}

void expectColor(const Rgba& c, const json& j)
{
    // Expected RGB colours carry no "a" and compare with alpha 255.
    EXPECT_EQ(c, (Rgba{j["r"], j["g"], j["b"], j.value("a", 255)}));
}

void expectFill(const FillStyle& f, const json& j)
{
    const std::string type = j["type"];
    // Only solid fills are compared by colour; for any other expected type the reader's fill just
    // must not be solid.
    if (type == "Solid")
    {
        EXPECT_EQ(f.type, FillStyleType::Solid);
        expectColor(f.color, j["color"]);
    }
    else
    {
        EXPECT_NE(f.type, FillStyleType::Solid) << type;
    }
}

void expectShape(const ShapeWithStyle& s, const json& j)
{
    const json& fills = j["initial_styles"]["fill"];
    ASSERT_EQ(s.fillStyles.size(), fills.size());
    for (std::size_t i = 0; i < fills.size(); ++i)
    {
        expectFill(s.fillStyles[i], fills[i]);
    }
    const json& lines = j["initial_styles"]["line"];
    ASSERT_EQ(s.lineStyles.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(s.lineStyles[i].width, lines[i]["width"].get<int32_t>());
        // A line's colour is compared only when the expected fill is solid and the reader's
        // fillType is unset.
        if (lines[i].contains("fill") && lines[i]["fill"]["type"] == "Solid" && !s.lineStyles[i].fillType)
        {
            expectColor(s.lineStyles[i].color, lines[i]["fill"]["color"]);
        }
    }
    // The expected list leaves out the end record.
    const json& records = j["records"];
    // The reader's list is one longer than the expected one, and its last record must be the
    // EndShapeRecord.
    ASSERT_EQ(s.shapeRecords.size(), records.size() + 1);
    EXPECT_TRUE(std::holds_alternative<EndShapeRecord>(s.shapeRecords.back()));
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        SCOPED_TRACE("record " + std::to_string(i));
        const json& r = records[i];
        const ShapeRecord& record = s.shapeRecords[i];
        if (r["type"] == "StyleChange")
        {
            const auto* held = std::get_if<StyleChange>(&record);
            ASSERT_NE(held, nullptr);
            // The StyleChange alternative holds the record through a pointer-like holder, which is
            // why it is dereferenced twice.
            const StyleChangeRecord& change = **held;
            EXPECT_EQ(change.moveTo.has_value(), r.contains("move_to"));
            if (change.moveTo)
            {
                EXPECT_EQ(change.moveTo->x, r["move_to"]["x"].get<int32_t>());
                EXPECT_EQ(change.moveTo->y, r["move_to"]["y"].get<int32_t>());
            }
            // A missing key compares as nullopt, so a style change that leaves a style alone must
            // not carry one.
            auto optionalInt = [&](const char* key)
            { return r.contains(key) ? std::optional<int32_t>(r[key].get<int32_t>()) : std::nullopt; };
            EXPECT_EQ(change.fillStyle0, optionalInt("left_fill"));
            EXPECT_EQ(change.fillStyle1, optionalInt("right_fill"));
            EXPECT_EQ(change.lineStyle, optionalInt("line_style"));
            // Of the new styles, only their presence is compared here.
            EXPECT_EQ(change.newStyles.has_value(), r.contains("new_styles"));
        }
        else if (r.contains("control_delta"))
        {
            const auto* curve = std::get_if<CurvedEdgeRecord>(&record);
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(curve->controlDeltaX, r["control_delta"]["x"].get<int32_t>());
            EXPECT_EQ(curve->controlDeltaY, r["control_delta"]["y"].get<int32_t>());
            // The expected delta is the whole move of the curve, while the reader keeps the
            // control and anchor steps apart: control (3, 4) and anchor (5, -2) must add up to
            // delta (8, 2).
            EXPECT_EQ(curve->controlDeltaX + curve->anchorDeltaX, r["delta"]["x"].get<int32_t>());
            EXPECT_EQ(curve->controlDeltaY + curve->anchorDeltaY, r["delta"]["y"].get<int32_t>());
        }
        else
        {
            const auto* edge = std::get_if<StraightEdgeRecord>(&record);
            ASSERT_NE(edge, nullptr);
            EXPECT_EQ(edge->deltaX, r["delta"]["x"].get<int32_t>());
            EXPECT_EQ(edge->deltaY, r["delta"]["y"].get<int32_t>());
        }
    }
}

void expectPlace(const PlaceObject& p, const json& j)
{
    EXPECT_EQ(p.depth, j["depth"].get<int32_t>());
    // The expected is_update flag corresponds to the reader's move flag.
    EXPECT_EQ(p.move, j["is_update"].get<bool>());
    EXPECT_EQ(p.characterId, j.contains("character_id") ? std::optional<int32_t>(j["character_id"]) : std::nullopt);
    EXPECT_EQ(p.matrix.has_value(), j.contains("matrix"));
    if (p.matrix)
    {
        expectMatrix(*p.matrix, j["matrix"]);
    }
    expectColorTransform(p.colorTransform, j);
    // The name is copied into std::string on the reader's side so that two optionals of the same
    // type are compared.
    EXPECT_EQ(p.name ? std::optional<std::string>(std::string(*p.name)) : std::nullopt,
              j.contains("name") ? std::optional<std::string>(j["name"]) : std::nullopt);
    EXPECT_EQ(p.ratio, j.contains("ratio") ? std::optional<int32_t>(j["ratio"]) : std::nullopt);
    EXPECT_EQ(p.hasClipActions, j.contains("clip_actions"));
    // Filters are compared only by count, and clip actions only by presence.
    EXPECT_EQ(p.filters.size(), j.value("filters", json::array()).size());
}

// Declared ahead of its definition because expectSprite calls back into it for the sprite's
// control tags.
void expectTag(const Tag& tag, const json& j);

void expectSprite(const DefineSpriteTag& sprite, const json& j)
{
    EXPECT_EQ(sprite.spriteId, j["id"].get<int32_t>());
    EXPECT_EQ(sprite.frameCount, j["frame_count"].get<int32_t>());
    // The counts must match before the loop, which indexes both lists by the same position.
    ASSERT_EQ(sprite.controlTags.size(), j["tags"].size());
    for (std::size_t i = 0; i < sprite.controlTags.size(); ++i)
    {
        SCOPED_TRACE("control tag " + std::to_string(i));
        expectTag(sprite.controlTags[i], j["tags"][i]);
    }
}

void expectButton(const DefineButton2Tag& button, const json& j)
{
    EXPECT_EQ(button.buttonId, j["id"].get<int32_t>());
    EXPECT_EQ(button.trackAsMenu, j["track_as_menu"].get<bool>());
    ASSERT_EQ(button.characters.size(), j["records"].size());
    for (std::size_t i = 0; i < button.characters.size(); ++i)
    {
        const ButtonRecord& r = button.characters[i];
        const json& e = j["records"][i];
        EXPECT_EQ(r.buttonStateUp, e["state_up"].get<bool>());
        EXPECT_EQ(r.buttonStateOver, e["state_over"].get<bool>());
        EXPECT_EQ(r.buttonStateDown, e["state_down"].get<bool>());
        EXPECT_EQ(r.buttonStateHitTest, e["state_hit_test"].get<bool>());
        EXPECT_EQ(r.characterId, e["character_id"].get<int32_t>());
        EXPECT_EQ(r.placeDepth, e["depth"].get<int32_t>());
        expectMatrix(r.placeMatrix, e["matrix"]);
        expectColorTransform(r.colorTransform, e);
        EXPECT_EQ(r.filters.size(), e["filters"].size());
        // A missing blend mode counts as normal, and any other mode fails.
        EXPECT_EQ(r.blendMode.value_or(BlendMode::BNormal), BlendMode::BNormal);
    }
}

// Compares a tag of the kinds the reader understands; every other kind must have been skipped.
void expectTag(const Tag& tag, const json& j)
{
    const std::string type = j["type"];
    if (type == "ShowFrame")
    {
        EXPECT_TRUE(std::holds_alternative<ShowFrameTag>(tag.body));
    }
    else if (type == "DefineShape" && tag.code != TagCode::DefineMorphShape && tag.code != TagCode::DefineMorphShape2)
    {
        const auto* shape = std::get_if<DefineShapeTag>(&tag.body);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->shapeId, j["id"].get<int32_t>());
        const json& b = j["bounds"];
        EXPECT_EQ(shape->shapeBounds, (Rect{b["x_min"], b["x_max"], b["y_min"], b["y_max"]}));
        EXPECT_EQ(shape->usesFillWindingRule, j["has_fill_winding"].get<bool>());
        EXPECT_EQ(shape->usesScalingStrokes, j["has_scaling_strokes"].get<bool>());
        expectShape(shape->shapes, j["shape"]);
    }
    else if (type == "DefineSprite")
    {
        const auto* sprite = std::get_if<DefineSpriteTag>(&tag.body);
        ASSERT_NE(sprite, nullptr);
        expectSprite(*sprite, j);
    }
    else if (type == "PlaceObject" && tag.code != TagCode::PlaceObject)
    {
        const auto* place = std::get_if<PlaceObjectTag>(&tag.body);
        ASSERT_NE(place, nullptr);
        expectPlace(place->record, j);
    }
    else if (type == "RemoveObject" && tag.code == TagCode::RemoveObject2)
    {
        const auto* remove = std::get_if<RemoveObject2Tag>(&tag.body);
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->depth, j["depth"].get<int32_t>());
    }
    else if (type == "FrameLabel")
    {
        const auto* label = std::get_if<FrameLabelTag>(&tag.body);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->name, j["name"].get<std::string>().c_str());
        EXPECT_EQ(label->namedAnchor, j["is_anchor"].get<bool>());
    }
    else if (type == "DefineButton" && tag.code == TagCode::DefineButton2)
    {
        const auto* button = std::get_if<DefineButton2Tag>(&tag.body);
        ASSERT_NE(button, nullptr);
        expectButton(*button, j);
    }
    else
    {
        EXPECT_TRUE(std::holds_alternative<SkippedTag>(tag.body)) << type << " code " << tag.code;
    }
}

TEST(SwfSamples, EveryTagSampleMatchesItsRecord)
{
    int32_t seen = 0;
    // Nine sample kinds are read. do-action and protect hold kinds the reader does not parse, so
    // they check skipping. A missing kind directory makes directory_iterator throw.
    for (const char* kind : {"define-shape", "define-sprite", "place-object", "frame-label", "define-button",
                             "show-frame", "define-morph-shape", "do-action", "protect"})
    {
        for (const auto& entry : fs::directory_iterator(swftest::samples() / "tags" / kind))
        {
            SCOPED_TRACE(entry.path().string());
            const Tag tag = readSample(entry.path());
            expectTag(tag, readJson(entry.path() / "value.json"));
            ++seen;
        }
    }
    // A fixed total catches samples that went missing or were never found.
    EXPECT_EQ(seen, 17);
}

TEST(SwfSamples, MalformedTagsAreRefusedOrSkipped)
{
    // Kinds this reader parses must be refused; every other kind is skipped by its length.
    const std::set<int32_t> parsed = {TagCode::PlaceObject2, TagCode::DefineButton2, TagCode::DefineShape3};
    int32_t refused = 0;
    for (const auto& entry : fs::directory_iterator(swftest::samples() / "tags/raw-body"))
    {
        SCOPED_TRACE(entry.path().string());
        const swftest::Bytes bytes = swftest::readFile(entry.path() / "input.bytes");
        // The code comes from the expected record, not from the bytes, so every body is judged by
        // its true kind.
        const int32_t code = readJson(entry.path() / "value.json")["code"];
        ByteReader in(bytes, "sample");
        if (parsed.contains(code))
        {
            // Four of the raw-body samples carry a parsed code, and each of them must throw
            // lang::Error.
            EXPECT_THROW(SwfReader::readTag(in, sampleVersion(entry.path())), lang::Error);
            ++refused;
        }
        else
        {
            const Tag tag = SwfReader::readTag(in, sampleVersion(entry.path()));
            // A skipped tag still reports its own code.
            EXPECT_EQ(tag.code, code);
            EXPECT_TRUE(std::holds_alternative<SkippedTag>(tag.body));
        }
    }
    EXPECT_EQ(refused, 4);
}

// What the main timeline should hold, replayed from the expected tag list: per frame, depth to character id
// and translation. Frames start at the first placement, as decoded timelines do.
struct ExpectedInstance
{
    int32_t id;
    int32_t tx;
    int32_t ty;
};

std::vector<std::map<int32_t, ExpectedInstance>> replay(const json& tags)
{
    // Gets one copy of current for each ShowFrame that counts.
    std::vector<std::map<int32_t, ExpectedInstance>> frames;
    std::map<int32_t, ExpectedInstance> current;
    bool started = false;
    for (const json& t : tags)
    {
        if (t["type"] == "PlaceObject")
        {
            started = true;
            const int32_t depth = t["depth"];
            // map::operator[] value-initialises a new depth, so an update without character_id or
            // matrix keeps the earlier values, and a first placement without them reads 0.
            ExpectedInstance& instance = current[depth];
            if (t.contains("character_id"))
            {
                instance.id = t["character_id"];
            }
            if (t.contains("matrix"))
            {
                instance.tx = t["matrix"]["translate_x"];
                instance.ty = t["matrix"]["translate_y"];
            }
        }
        else if (t["type"] == "RemoveObject")
        {
            // Removing a depth that holds nothing leaves the map as it was.
            current.erase(t["depth"].get<int32_t>());
        }
        else if (t["type"] == "ShowFrame" && started)
        {
            frames.push_back(current);
        }
    }
    return frames;
}

TEST(SwfSamples, MoviesImportWithTheirFramesAndPlacements)
{
    for (const char* name : {"blank", "hello-world", "morph-rotating-square", "squares"})
    {
        SCOPED_TRACE(name);
        const fs::path dir = swftest::samples() / "movies" / name;
        const swftest::Bytes bytes = swftest::readFile(dir / "main.swf");
        const json ast = readJson(dir / "ast.json");
        SwfImporter importer;
        int32_t finished = 0;
        // The completion callback must run exactly once for each decode.
        importer.decode(bytes, 4.0, 0.1, [&](SwfImporter&) { ++finished; });
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(importer.FPS, ast["header"]["frame_rate"].get<int32_t>());
        // The main timeline must be the only sprite these movies give.
        ASSERT_EQ(importer.sprites.size(), 1u);
        const auto expected = replay(ast["tags"]);
        const auto& frames = importer.sprites[0]->frames;
        ASSERT_EQ(frames.size(), expected.size());
        for (std::size_t f = 0; f < frames.size(); ++f)
        {
            // The map iterates by ascending depth, so the decoded instances must come in depth
            // order too.
            ASSERT_EQ(frames[f]->shapeProxys.size(), expected[f].size());
            auto want = expected[f].begin();
            for (const auto& instance : frames[f]->shapeProxys)
            {
                EXPECT_EQ(instance->depth, want->first);
                EXPECT_EQ(instance->id, want->second.id);
                EXPECT_EQ(instance->matrix.translate.x, want->second.tx);
                EXPECT_EQ(instance->matrix.translate.y, want->second.ty);
                ++want;
            }
        }
        int32_t defineShapes = 0;
        for (const json& t : ast["tags"])
        {
            // Each DefineShape in the expected tags must give one decoded shape.
            defineShapes += t["type"] == "DefineShape" ? 1 : 0;
        }
        EXPECT_EQ(importer.shapes.size(), static_cast<std::size_t>(defineShapes));
    }
}

TEST(SwfSamples, SquaresShapeHasOneColouredPiecePerFill)
{
    const swftest::Bytes bytes = swftest::readFile(swftest::samples() / "movies/squares/main.swf");
    SwfImporter importer;
    importer.decode(bytes, 0.0, 0.1, [](SwfImporter&) {});
    ASSERT_EQ(importer.shapes.size(), 1u);
    const ShapeInfo& shape = *importer.shapes[0];
    // Rect lists x min, x max, y min, y max, the same order used for the samples' bounds.
    EXPECT_EQ(shape.bounds, (Rect{3099, 7439, 1700, 5600}));
    ASSERT_EQ(shape.colors.size(), 4u);
    std::set<std::tuple<int32_t, int32_t, int32_t>> colours;
    // Every piece must be a solid fill with at least one index, and no two pieces may share a
    // colour.
    for (std::size_t i = 0; i < shape.colors.size(); ++i)
    {
        ASSERT_NE(shape.colors[i].solid(), nullptr);
        const Rgba c = shape.colors[i].solid()->color;
        colours.insert({c.r, c.g, c.b});
        EXPECT_FALSE(shape.indexes[i].empty());
        const auto& v = shape.vertexs[i];
        // Vertices are flat x, y pairs; the k + 1 < size test keeps a trailing odd value from
        // being read as a pair.
        for (std::size_t k = 0; k + 1 < v.size(); k += 2)
        {
            EXPECT_TRUE(v[k] >= 3099 && v[k] <= 7439 && v[k + 1] >= 1700 && v[k + 1] <= 5600);
        }
    }
    // Four distinct colours show that no two fills were merged into one piece.
    EXPECT_EQ(colours.size(), 4u);
}

} // namespace
} // namespace extraSwf::swfDecoder::format
