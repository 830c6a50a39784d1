/*
 * Copies a filter's passes into a draw record, dropping each pass whose painter list is empty, so
 * later edits to the filter do not reach this draw.
 */
#include "com/gEngine/FilterDraw.h"

namespace com::gEngine
{

FilterDraw::FilterDraw(const std::vector<std::shared_ptr<shaders::RenderPass>>& passes, bool cropScreen_,
                       uint64_t poolClears_)
    : cropScreen(cropScreen_), poolClears(poolClears_)
{
    for (const auto& pass : passes)
    {
        if (!pass->filters.empty())
        {
            renderPass.push_back(*pass);
        }
    }
}

} // namespace com::gEngine
