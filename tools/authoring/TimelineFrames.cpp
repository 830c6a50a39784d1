/*
 * Replays a timeline's tags into a list of frame snapshots. One working Frame accumulates
 * instances sorted by depth, plus the clips in placement order. Each ShowFrame after the first
 * label or placement copies it into mFrames and clears only its labels, so instances carry over
 * from frame to frame. isClip decides which placed ids also join the clip list; frames and labels
 * read the result.
 */
#include "authoring/TimelineFrames.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <algorithm>

namespace authoring
{

TimelineFrames::TimelineFrames(const Timeline& timeline, const std::function<bool(int32_t)>& isClip)
{
    Frame current;
    bool started = false;
    for (const Timeline::Tag& tag : timeline.tags())
    {
        switch (tag.kind)
        {
        case Timeline::Tag::Kind::ShowFrame:
            // ShowFrames before anything is placed or labelled make no frame, so the tags
            // ShowFrame, Place, ShowFrame give one frame.
            if (started)
            {
                mFrames.push_back(current);
                current.labels.clear();
            }
            break;
        case Timeline::Tag::Kind::Label:
            started = true;
            current.labels.push_back(tag.label);
            break;
        case Timeline::Tag::Kind::Remove:
        {
            auto it = std::find_if(current.items.begin(), current.items.end(),
                                   [&](const Instance& i) { return i.depth == tag.place.depth; });
            // Removing before anything is placed reports the same error as removing an empty
            // depth.
            if (!started || it == current.items.end())
            {
                throw lang::Error(lang::cat("removal of the empty depth ", tag.place.depth));
            }
            current.items.erase(it);
            // The clip list keeps its own copies, so they are removed separately.
            std::erase_if(current.clips, [&](const Instance& i) { return i.depth == tag.place.depth; });
            break;
        }
        case Timeline::Tag::Kind::Place:
        {
            started = true;
            const Timeline::Place& p = tag.place;
            // Items stay sorted by depth: this finds either the depth itself or the position where
            // a new depth must be inserted.
            auto it = std::find_if(current.items.begin(), current.items.end(),
                                   [&](const Instance& i) { return i.depth >= p.depth; });
            bool occupied = it != current.items.end() && it->depth == p.depth;
            if (!p.id)
            {
                if (!occupied)
                {
                    throw lang::Error(lang::cat("modify record for the empty depth ", p.depth));
                }
                if (p.matrix)
                {
                    it->matrix = *p.matrix;
                }
                if (p.colorTransform)
                {
                    it->colorTransform = p.colorTransform;
                }
                if (p.blend)
                {
                    it->blend = p.blend;
                }
                // Clip copies at this depth are refreshed so they follow the modified instance.
                for (Instance& c : current.clips)
                {
                    if (c.depth == p.depth)
                    {
                        c = *it;
                    }
                }
                break;
            }
            if (occupied && it->clip)
            {
                throw lang::Error(lang::cat("new character placed over the clip at depth ", p.depth));
            }
            // A placement without a matrix gets the default Matrix, and one without a name gets an
            // empty name.
            Instance inst{*p.id,   p.depth,      p.matrix.value_or(Matrix{}), p.name.value_or(""), p.colorTransform,
                          p.blend, isClip(*p.id)};
            if (occupied)
            {
                *it = inst;
            }
            else
            {
                current.items.insert(it, inst);
            }
            if (inst.clip)
            {
                current.clips.push_back(inst);
            }
            break;
        }
        }
    }
}

const std::vector<TimelineFrames::Frame>& TimelineFrames::frames() const
{
    return mFrames;
}

std::vector<TimelineFrames::Label> TimelineFrames::labels() const
{
    std::vector<Label> out;
    // Each label is reported with the index of the frame it was pushed with. Labels after the last
    // ShowFrame belong to no frame and are not reported.
    for (size_t f = 0; f < mFrames.size(); ++f)
    {
        for (const std::string& l : mFrames[f].labels)
        {
            out.push_back({l, static_cast<int32_t>(f)});
        }
    }
    return out;
}

} // namespace authoring
