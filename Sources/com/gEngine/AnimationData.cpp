/*
 * Produces a deep copy of an animation, cloning every frame, dummy and label, so edits to the copy
 * leave the shared original untouched.
 */
#include "com/gEngine/AnimationData.h"

namespace com::gEngine
{

std::shared_ptr<AnimationData> AnimationData::clone() const
{
    auto copy = std::make_shared<AnimationData>();
    copy->name = name;
    copy->texturesID = texturesID;
    copy->frames.reserve(frames.size());
    for (const auto& frame : frames)
    {
        // A null frame is copied as null, so frame indices stay aligned.
        copy->frames.push_back(frame ? frame->clone() : nullptr);
    }
    if (dummys)
    {
        copy->dummys = std::make_shared<DummyTable>();
        for (const auto& list : *dummys)
        {
            // One new inner list is made per source list, so the per-frame grouping of dummys
            // survives.
            auto& copied = copy->dummys->emplace_back();
            for (const auto& dummy : list)
            {
                copied.push_back(dummy ? dummy->clone() : nullptr);
            }
        }
    }
    if (labels)
    {
        copy->labels = std::make_shared<LabelList>();
        for (const auto& label : *labels)
        {
            copy->labels->push_back(label ? label->clone() : nullptr);
        }
    }
    return copy;
}

} // namespace com::gEngine
