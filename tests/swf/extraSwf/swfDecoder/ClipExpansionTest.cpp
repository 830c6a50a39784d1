#include "extraSwf/swfDecoder/ClipExpansion.h"

#include "extraSwf/swfDecoder/SwfImporter.h"
#include "swf/SwfBytes.h"

#include <gtest/gtest.h>

namespace extraSwf::swfDecoder
{
namespace
{

using namespace swftest;

Bytes spriteOf(int32_t id, std::initializer_list<Bytes> frame)
{
    return defineSprite(id, 1, {concat(frame), showFrame()});
}

Bytes placed(int32_t depth, int32_t character)
{
    return placeObject2(depth, character, std::nullopt);
}

// Shape 9 a square; clip 1 one square, clip 4 two.
Bytes library()
{
    return concat(
        {defineRectShape(9, 0, 0, 100, 100), spriteOf(1, {placed(1, 9)}), spriteOf(4, {placed(1, 9), placed(2, 9)})});
}

struct ExpansionCase
{
    const char* name;
    Bytes tags;
    int32_t nesting;
    int64_t largest;
};

// Clip 1 is 2 instances (itself and its square), clip 4 is 3; a level of nesting is a clip.
std::vector<ExpansionCase> cases()
{
    Bytes doubling = concat({defineRectShape(9, 0, 0, 100, 100), spriteOf(2, {placed(1, 9)})});
    for (int32_t id = 3; id <= 5; ++id)
    {
        doubling = concat({doubling, spriteOf(id, {placed(1, id - 1), placed(2, id - 1)})});
    }
    return {
        // 1 + its two items + 2 × 3.
        {"the main timeline placing clip 4 twice", concat({library(), placed(1, 4), placed(2, 4), showFrame()}), 2, 9},
        // Each level: 1 + its two items + twice the level below: 2, 7, 17, 37; the main timeline 1 + 1 + 37.
        {"clips doubling to 8 squares", concat({doubling, placed(1, 5), showFrame()}), 5, 39},
        // 1 + its item + clip 1, then clip 1 once more for the second frame, which places it again.
        {"a clip placing its child again in its second frame",
         concat({library(), defineSprite(3, 2, {placed(1, 1), showFrame(), placed(1, 1), showFrame()})}), 2, 6},
        // Largest frame 1 + 3; the second frame makes clip 4 (3), the loop back to the first clip 1 (2).
        {"a main timeline that changes its child and loops",
         concat({library(), placed(1, 1), showFrame(), removeObject2(1), placed(1, 4), showFrame()}), 2, 10},
        // Largest frame 1 + 3; frame 1 keeps clip 4, the last frame drops it, the loop back makes it anew (3).
        {"a clip that drops its first frame's child in its third",
         concat(
             {library(), defineSprite(3, 3, {placed(1, 4), showFrame(), showFrame(), removeObject2(1), showFrame()})}),
         2, 8},
        // A button switching between up (clip 1) and over (clip 4) makes each anew: as the two frames above.
        {"a button of two states", concat({library(), defineButton2(5, {{0x01, 1, 1}, {0x02, 4, 1}})}), 2, 10},
        // Playback finds the later of two timelines with one id: the empty one (the first would make 11).
        {"two clips of one id",
         concat(
             {library(), spriteOf(6, {placed(1, 4), placed(2, 4)}), defineSprite(6, 1, {}), placed(1, 6), showFrame()}),
         2, 3},
    };
}

TEST(ClipExpansion, CountsWhatMakingAndPlayingEachClipBuilds)
{
    for (const ExpansionCase& c : cases())
    {
        SCOPED_TRACE(c.name);
        SwfImporter importer;
        importer.decode(movie(c.tags), 4.0, 0.1, [](SwfImporter&) {});
        const ClipExpansion clips(importer);
        EXPECT_EQ(c.nesting, clips.deepestNesting());
        EXPECT_EQ(c.largest, clips.largestExpansion());
    }
}

} // namespace
} // namespace extraSwf::swfDecoder
