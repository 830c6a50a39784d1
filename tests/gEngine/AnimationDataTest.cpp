/*
 * Tests the gEngine animation structures: the defaults of AnimationData and its deep clone, which
 * copies the frames with their vertex and UV arrays and draw areas, the dummy table and the
 * labels. It also covers appending in Frame::copyData, the DrawArea setters, the Dummy hit test
 * and clone, and the Bitmap defaults. twoFrameAnimation builds the sample that the clone tests
 * change and compare.
 */
#include "com/gEngine/AnimationData.h"
#include "com/gEngine/DrawArea.h"
#include "com/gEngine/Dummy.h"
#include "com/gEngine/Frame.h"
#include "com/gEngine/tempStructures/Bitmap.h"

#include <gtest/gtest.h>

using namespace com::gEngine;

namespace
{

// Two frames with 8 vertex and 8 UV floats and a 20 by 10 draw area, where only the second frame
// can interpolate; a dummy table of two rows, the first holding the "hand" dummy and the second
// empty; and one "idle" label.
std::shared_ptr<AnimationData> twoFrameAnimation()
{
    auto data = std::make_shared<AnimationData>();
    data->name = "hero";
    data->texturesID = 4;
    for (int32_t index = 0; index < 2; ++index)
    {
        auto frame = std::make_shared<Frame>();
        frame->vertexs = {0, 0, 0, 10, 20, 0, 20, 10};
        frame->UVs = {0, 0, 0, 1, 1, 0, 1, 1};
        frame->drawArea = std::make_shared<DrawArea>(0, 0, 20, 10);
        frame->canInterpolate = index == 1;
        data->frames.push_back(frame);
    }
    auto dummy = std::make_shared<Dummy>();
    dummy->name = "hand";
    dummy->pos = {3, 4};
    data->dummys = std::make_shared<DummyTable>(DummyTable{{dummy}, {}});
    data->labels = std::make_shared<LabelList>(LabelList{std::make_shared<Label>("idle", 0)});
    return data;
}

} // namespace

TEST(AnimationData, NewAnimationIsBoundToNoTexture)
{
    AnimationData data;
    EXPECT_EQ(data.texturesID, -1);
    EXPECT_FALSE(data.name.has_value());
    EXPECT_TRUE(data.frames.empty());
    EXPECT_EQ(data.dummys, nullptr);
    EXPECT_EQ(data.labels, nullptr);
}

TEST(AnimationData, CloneSharesNothingWithItsSource)
{
    auto source = twoFrameAnimation();
    auto copy = source->clone();
    ASSERT_EQ(copy->frames.size(), 2u);
    EXPECT_EQ(copy->name, "hero");
    EXPECT_EQ(copy->texturesID, 4);
    EXPECT_TRUE(copy->frames[1]->canInterpolate);
    // Before any change, the copy's arrays hold the same values as the source's.
    EXPECT_EQ(copy->frames[0]->vertexs.items(), source->frames[0]->vertexs.items());

    copy->frames[0]->vertexs.set(0, 99);
    copy->frames[0]->UVs.push(5);
    copy->frames[0]->drawArea->set_x(50);
    (*copy->dummys)[0][0]->pos.x = 70;
    // The labels are new objects, not shared pointers, which the changes below rely on.
    EXPECT_NE((*copy->labels)[0], (*source->labels)[0]);
    (*copy->labels)[0] = std::make_shared<Label>("run", 0);
    copy->frames.pop_back();

    // Every change made to the copy above is checked against the source here, and none of them
    // reached it.
    EXPECT_EQ(source->frames.size(), 2u);
    EXPECT_EQ(source->frames[0]->vertexs.get(0), 0.0f);
    EXPECT_EQ(source->frames[0]->UVs.length(), 8);
    EXPECT_EQ(source->frames[0]->drawArea->minX, 0.0);
    EXPECT_EQ((*source->dummys)[0][0]->pos.x, 3.0f);
    EXPECT_EQ((*source->dummys)[0][0]->name, "hand");
    EXPECT_EQ((*source->labels)[0]->text, "idle");
    EXPECT_EQ(source->dummys->size(), 2u);
}

TEST(AnimationData, CloneKeepsUnsetListsUnset)
{
    auto source = twoFrameAnimation();
    source->dummys = nullptr;
    source->labels = nullptr;
    source->frames[0]->drawArea = nullptr;
    // A null dummy table, a null label list and a null draw area stay null in the copy rather than
    // becoming empty.
    auto copy = source->clone();
    EXPECT_EQ(copy->dummys, nullptr);
    EXPECT_EQ(copy->labels, nullptr);
    EXPECT_EQ(copy->frames[0]->drawArea, nullptr);
}

TEST(Frame, CopyDataAppendsAfterWhatTheTargetHolds)
{
    lang::Array<float> target = {1, 2, 3, 4, 5, 6, 7, 8};
    const lang::Array<float> source = {9, 10};
    // 9 and 10 are added after the 8 existing values, for 10 in all.
    Frame::copyData(source, target);
    EXPECT_EQ(target.items(), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Copying the array onto itself doubles it from 10 to 20.
    Frame::copyData(target, target);
    EXPECT_EQ(target.length(), 20);
}

TEST(DrawArea, SettersMoveOrResizeTheRectangle)
{
    DrawArea area(0, 0, 4, 3);
    // set_x moves the rectangle: the width of 4 is kept, so maxX becomes 14.
    EXPECT_EQ(area.set_x(10), 10);
    EXPECT_EQ(area.minX, 10);
    EXPECT_EQ(area.maxX, 14);
    EXPECT_EQ(area.get_width(), 4);
    // set_height keeps minY at 0 and moves maxY to 5.
    EXPECT_EQ(area.set_height(5), 5);
    EXPECT_EQ(area.maxY, 5);
    EXPECT_EQ(area.get_height(), 5);
    // set_y keeps the height of 5, so maxY = -2 + 5 = 3.
    EXPECT_EQ(area.set_y(-2), -2);
    EXPECT_EQ(area.maxY, 3);
    // With minX at 10, a width of -1 puts maxX at 9, and the setter returns 9.
    EXPECT_EQ(area.set_width(-1), 9);
    EXPECT_EQ(area.get_width(), -1) << "nothing keeps min below max";
    auto copy = area.clone();
    EXPECT_EQ(copy->minX, area.minX);
    EXPECT_EQ(copy->maxY, area.maxY);
}

TEST(Dummy, ContainsCountsTheEdgesAsInside)
{
    Dummy dummy;
    dummy.pos = {10, 20};
    dummy.widthV = {2, 100};
    dummy.heightV = {100, 3};
    struct Case
    {
        double x, y;
        bool inside;
    };
    // The cases fit a box from 8 to 12 in x and from 17 to 23 in y around pos (10, 20), edges
    // included; the 100s in widthV and heightV do not widen it.
    const Case cases[] = {{10, 20, true}, {8, 17, true}, {12, 23, true}, {7.9, 20, false}, {10, 23.1, false}};
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.x << ", " << testCase.y);
        EXPECT_EQ(dummy.contains(testCase.x, testCase.y), testCase.inside);
    }

    dummy.matrix.tx = 5;
    dummy.drawIndex = 3;
    auto copy = dummy.clone();
    // Applying the copy's own matrix with tx 5 moves only the copy from 10 to 15; the source stays
    // at 10, and drawIndex is copied.
    copy->applyTransform(copy->matrix);
    EXPECT_EQ(copy->pos.x, 15.0f);
    EXPECT_EQ(dummy.pos.x, 10.0f);
    EXPECT_EQ(copy->drawIndex, 3);
}

TEST(Bitmap, NewBitmapCoversTheWholeTexture)
{
    tempStructures::Bitmap bitmap;
    EXPECT_EQ(bitmap.width, 0);
    EXPECT_EQ(bitmap.image, nullptr);
    // A new bitmap's UVs run from 0 to 1, the whole texture.
    EXPECT_EQ(bitmap.minUV.x, 0.0);
    EXPECT_EQ(bitmap.maxUV.y, 1.0);
}
