/*
 * Parses a SWF movie's header, taking an FWS body in place or inflating a CWS body into memory,
 * then walks the tag stream. Each tag header gives a code and a length. The body is read through a
 * sub-reader bounded by that length and dispatched by code. Any lang::Error raised inside is
 * rethrown with the tag's name and byte offset added. DefineSprite recurses into readTagList with
 * nesting raised by one, so the budget and the nesting limit also cover nested clips. Codes
 * outside the handled set become SkippedTag without their body being parsed.
 */
#include "extraSwf/swfDecoder/format/SwfReader.h"

#include "extraSwf/swfDecoder/ImportBudget.h"
#include "extraSwf/swfDecoder/format/Inflate.h"
#include "extraSwf/swfDecoder/format/RecordReader.h"
#include "lang/Error.h"

#include <string>

namespace extraSwf::swfDecoder::format
{

namespace
{

// Maps a shape tag code to a version from 1 to 4. Any other code also yields 4, so only the four
// DefineShape codes that readBody sends here get a meaningful value.
int32_t shapeVersionOf(int32_t code)
{
    switch (code)
    {
    case TagCode::DefineShape:
        return 1;
    case TagCode::DefineShape2:
        return 2;
    case TagCode::DefineShape3:
        return 3;
    default:
        return 4;
    }
}

DefineShapeTag readDefineShape(ByteReader& in, int32_t code)
{
    DefineShapeTag tag;
    tag.version = shapeVersionOf(code);
    tag.shapeId = in.u16();
    tag.shapeBounds = RecordReader::readRect(in);
    // Only DefineShape4 stores EdgeBounds and the flag byte. For versions 1 to 3, edgeBounds and
    // the three flags keep their defaults.
    if (tag.version == 4)
    {
        tag.edgeBounds = RecordReader::readRect(in);
        const uint8_t flags = in.u8();
        tag.usesFillWindingRule = (flags & 0x04) != 0;
        tag.usesNonScalingStrokes = (flags & 0x02) != 0;
        tag.usesScalingStrokes = (flags & 0x01) != 0;
    }
    tag.shapes = RecordReader::readShapeWithStyle(in, tag.version);
    return tag;
}

// BUTTONCONDACTIONs are not used; their chain of sizes must stay inside the tag.
void checkButtonActions(ByteReader& in, std::size_t actionOffsetField, uint16_t actionOffset)
{
    // An offset of zero means there are no condition actions, so the bytes after the button
    // records are left unread.
    if (actionOffset == 0)
    {
        return;
    }
    // The offset counts from the ActionOffset field itself: with the field at position 5 and an
    // offset of 20, the actions start at 25. The start must lie between the current position and
    // the tag's end, or the skip would go backward or past the body.
    const std::size_t start = actionOffsetField + actionOffset;
    if (start < in.position() || start > in.position() + in.remaining())
    {
        in.fail("button actions offset " + std::to_string(actionOffset) + " lies outside the tag");
    }
    in.skip(start - in.position());
    for (;;)
    {
        // Each action's size counts from its own size field, so a size of 10 read at position 30
        // skips 8 more bytes and puts the next size at 40. A size of 0 marks the last action,
        // whose bytes run to the tag's end.
        const uint16_t size = in.u16();
        if (size == 0)
        {
            in.skip(in.remaining());
            return;
        }
        if (size < 4)
        {
            in.fail("button action of " + std::to_string(size) + " bytes");
        }
        in.skip(size - 2u);
    }
}

DefineButton2Tag readDefineButton2(ByteReader& in)
{
    DefineButton2Tag tag;
    tag.buttonId = in.u16();
    tag.trackAsMenu = (in.u8() & 0x01) != 0;
    // The field's position is taken before reading it, because checkButtonActions measures the
    // offset from there.
    const std::size_t offsetField = in.position();
    const uint16_t actionOffset = in.u16();
    tag.characters = RecordReader::readButtonRecords(in);
    checkButtonActions(in, offsetField, actionOffset);
    return tag;
}

} // namespace

std::string tagName(int32_t code)
{
    const char* name = nullptr;
    switch (code)
    {
    case TagCode::End:
        name = "End";
        break;
    case TagCode::ShowFrame:
        name = "ShowFrame";
        break;
    case TagCode::DefineShape:
        name = "DefineShape";
        break;
    case TagCode::PlaceObject:
        name = "PlaceObject";
        break;
    case TagCode::RemoveObject:
        name = "RemoveObject";
        break;
    case TagCode::DefineButton:
        name = "DefineButton";
        break;
    case TagCode::DefineShape2:
        name = "DefineShape2";
        break;
    case TagCode::PlaceObject2:
        name = "PlaceObject2";
        break;
    case TagCode::RemoveObject2:
        name = "RemoveObject2";
        break;
    case TagCode::DefineShape3:
        name = "DefineShape3";
        break;
    case TagCode::DefineButton2:
        name = "DefineButton2";
        break;
    case TagCode::DefineSprite:
        name = "DefineSprite";
        break;
    case TagCode::FrameLabel:
        name = "FrameLabel";
        break;
    case TagCode::DefineMorphShape:
        name = "DefineMorphShape";
        break;
    case TagCode::PlaceObject3:
        name = "PlaceObject3";
        break;
    case TagCode::DefineShape4:
        name = "DefineShape4";
        break;
    case TagCode::DefineMorphShape2:
        name = "DefineMorphShape2";
        break;
    default:
        return "tag " + std::to_string(code);
    }
    return std::string(name) + " (" + std::to_string(code) + ")";
}

// mTags starts over an empty span and is replaced at the end of the constructor, once the body
// after the header is known.
SwfReader::SwfReader(std::span<const uint8_t> bytes) : mTags(bytes.subspan(0, 0), "SWF tags")
{
    ByteReader in(bytes, "SWF header");
    // The first 8 bytes are the 3-byte signature, the version byte and the 4-byte FileLength.
    in.require(8);
    const auto signature = in.bytes(3);
    mHeader.signature.assign(signature.begin(), signature.end());
    mHeader.version = in.u8();
    mHeader.fileLength = in.u32();
    if (mHeader.fileLength < 8)
    {
        in.fail("file length " + std::to_string(mHeader.fileLength) + " is below the 8 header bytes");
    }
    // FileLength includes the 8 header bytes, so a stated 100 leaves a 92-byte body. For FWS those
    // bytes must be present in the input, and any bytes beyond them are ignored.
    const std::size_t bodyLength = mHeader.fileLength - 8u;
    std::span<const uint8_t> body;
    if (mHeader.signature == "FWS")
    {
        if (bodyLength > in.remaining())
        {
            in.fail("file length " + std::to_string(mHeader.fileLength) + " but only " + std::to_string(bytes.size()) +
                    " bytes");
        }
        body = in.bytes(bodyLength);
    }
    else if (mHeader.signature == "CWS")
    {
        // Only compressed movies are capped, since their stated length sets how much is inflated.
        // An FWS body is bounded by the input itself.
        if (mHeader.fileLength > maxFileLength)
        {
            in.fail("file length " + std::to_string(mHeader.fileLength) + " exceeds the limit of " +
                    std::to_string(maxFileLength) + " bytes");
        }
        // mInflated owns the inflated bytes, so body and later mTags stay valid for the reader's
        // lifetime.
        mInflated = Inflate::inflateExactly(in.bytes(in.remaining()), bodyLength);
        body = mInflated;
    }
    else
    {
        in.fail("not a SWF movie (signature must be FWS or CWS)");
    }
    ByteReader rest(body, "SWF header");
    mHeader.frameSize = RecordReader::readRect(rest);
    mHeader.frameRate = rest.u16();
    mHeader.frameCount = rest.u16();
    // The tags begin wherever the variable-length frame rectangle and the two u16 fields end.
    mTags = ByteReader(body.subspan(rest.position()), "SWF tags");
}

ImportVector<Tag> SwfReader::readTags(ImportBudget* budget)
{
    return readTagList(mTags, mHeader.version, 0, budget);
}

Tag SwfReader::readTag(ByteReader& in, int32_t swfVersion)
{
    return readTagAt(in, swfVersion, 0, nullptr);
}

ImportVector<Tag> SwfReader::readTagList(ByteReader& in, int32_t swfVersion, int32_t nesting, ImportBudget* budget)
{
    // Without an End tag a list ends with its data, as Flash players read it: movies whose sprites or main
    // list stop that way are played. Only a tag that the end of the data cuts is an error.
    ImportVector<Tag> tags;
    while (!in.atEnd())
    {
        if (budget != nullptr)
        {
            // One Tags unit is spent per tag read, End tags and each sprite's control tags
            // included.
            budget->spend(ImportBudget::Cost::Tags, 1);
        }
        Tag tag = readTagAt(in, swfVersion, nesting, budget);
        // The End tag stops this list and is not kept. Any bytes after it in this reader are not
        // read.
        if (tag.code == TagCode::End)
        {
            return tags;
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

Tag SwfReader::readTagAt(ByteReader& in, int32_t swfVersion, int32_t nesting, ImportBudget* budget)
{
    const std::size_t offset = in.position();
    const uint16_t codeAndLength = in.u16();
    Tag tag;
    // The upper 10 bits are the code and the lower 6 the length. For example, 0x0883 gives code 34
    // and length 3, and a length of 0x3F means a 32-bit length follows.
    tag.code = codeAndLength >> 6;
    tag.length = codeAndLength & 0x3Fu;
    if (tag.length == 0x3F)
    {
        tag.length = in.u32();
    }
    // The length is checked here, before the sub-reader is taken, so the message can name the tag,
    // its offset and the bytes left.
    if (tag.length > in.remaining())
    {
        in.fail(tagName(tag.code) + " at byte " + std::to_string(offset) + " is " + std::to_string(tag.length) +
                " bytes long, only " + std::to_string(in.remaining()) + " left");
    }
    ByteReader body = in.sub(tag.length, "SWF " + tagName(tag.code));
    try
    {
        tag.body = readBody(body, tag.code, swfVersion, nesting, budget);
    }
    catch (const lang::Error& error)
    {
        // Each enclosing DefineSprite adds its own suffix as the error passes up, so a nested
        // failure lists its tags innermost first.
        throw lang::Error(std::string(error.what()) + " [" + tagName(tag.code) + " at byte " + std::to_string(offset) +
                          "]");
    }
    return tag;
}

TagBody SwfReader::readBody(ByteReader& body, int32_t code, int32_t swfVersion, int32_t nesting, ImportBudget* budget)
{
    switch (code)
    {
    case TagCode::ShowFrame:
        return ShowFrameTag{};
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4:
        return readDefineShape(body, code);
    case TagCode::DefineButton2:
        return readDefineButton2(body);
    case TagCode::DefineSprite:
    {
        // nesting counts the sprites around this one, starting at 0 in the main list.
        if (nesting >= maxSpriteNesting)
        {
            body.fail("sprites nested deeper than " + std::to_string(maxSpriteNesting));
        }
        DefineSpriteTag sprite;
        sprite.spriteId = body.u16();
        sprite.frameCount = body.u16();
        // The control tags take everything after the two u16 fields, so without an End tag a
        // sprite's list ends with its tag body.
        ByteReader control(body.bytes(body.remaining()), "SWF DefineSprite " + std::to_string(sprite.spriteId));
        sprite.controlTags = readTagList(control, swfVersion, nesting + 1, budget);
        return sprite;
    }
    case TagCode::PlaceObject2:
    case TagCode::PlaceObject3:
    {
        PlaceObjectTag place;
        // PlaceObject (code 4) is not handled here and becomes SkippedTag.
        place.version = code == TagCode::PlaceObject2 ? 2 : 3;
        place.record = RecordReader::readPlaceObject(body, place.version, swfVersion);
        return place;
    }
    case TagCode::RemoveObject2:
        return RemoveObject2Tag{body.u16()};
    case TagCode::FrameLabel:
    {
        FrameLabelTag label;
        label.name = body.string();
        // The anchor flag byte may be absent: at the end of the body, namedAnchor stays false.
        label.namedAnchor = !body.atEnd() && body.u8() != 0;
        return label;
    }
    default:
        return SkippedTag{};
    }
}

} // namespace extraSwf::swfDecoder::format
