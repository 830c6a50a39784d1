#pragma once

#include "com/gEngine/GEngine.h"

#include <algorithm>

namespace kit
{

// Whether every pooled render target of the renderer is back in the pool.
inline bool renderTargetPoolIsFree()
{
    const auto& targets = com::gEngine::GEngine::i->renderTargetPool.targets;
    return std::none_of(targets.begin(), targets.end(), [](const auto& target) { return target.inUse; });
}

} // namespace kit
