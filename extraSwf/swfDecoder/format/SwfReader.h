#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include "extraSwf/swfDecoder/format/ByteReader.h"
#include "extraSwf/swfDecoder/format/SwfHeader.h"
#include "extraSwf/swfDecoder/format/Tag.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace extraSwf::swfDecoder
{
class ImportBudget;
}

namespace extraSwf::swfDecoder::format
{

// Reads one SWF movie: the header of an uncompressed ("FWS") or zlib-compressed ("CWS") file, then the tags
// up to the End tag, or up to the end of the data that the header's FileLength covers when the last tag ends
// there. Every error is a lang::Error; a tag that is truncated or malformed names the tag.
class SwfReader
{
public:
    // Largest file length a compressed movie may state.
    static constexpr uint32_t maxFileLength = 64u * 1024u * 1024u;
    // DefineSprite inside DefineSprite deeper than this is refused.
    static constexpr int32_t maxSpriteNesting = 16;

    // Reads the header; the bytes must outlive the reader for uncompressed movies.
    explicit SwfReader(std::span<const uint8_t> bytes);

    const SwfHeader& header() const { return mHeader; }
    // The tags in file order, the End tag excluded. The main list and a DefineSprite's control tags end at
    // their End tag or, without one, with their data (the tag's body for a sprite). With a budget, every tag
    // (those inside clips included) is spent on it as it is read.
    ImportVector<Tag> readTags(ImportBudget* budget = nullptr);

    // Parses one tag (header included) as it stands in a movie of the given version; for tests of
    // single tags.
    static Tag readTag(ByteReader& in, int32_t swfVersion);

private:
    static ImportVector<Tag> readTagList(ByteReader& in, int32_t swfVersion, int32_t nesting, ImportBudget* budget);
    static Tag readTagAt(ByteReader& in, int32_t swfVersion, int32_t nesting, ImportBudget* budget);
    static TagBody readBody(ByteReader& body, int32_t code, int32_t swfVersion, int32_t nesting, ImportBudget* budget);

    SwfHeader mHeader;
    ImportVector<uint8_t> mInflated;
    ByteReader mTags;
};

} // namespace extraSwf::swfDecoder::format
