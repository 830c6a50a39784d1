/*
 * Keeps painters alive until a state change: add stores them, and clear, called from
 * GEngine::unload, destroys each and empties the list; get_i creates the instance on first use.
 */
#include "com/gEngine/PainterGarbage.h"

#include "com/gEngine/painters/Painter.h"

namespace com::gEngine
{

std::shared_ptr<PainterGarbage> PainterGarbage::i;

void PainterGarbage::init()
{
    i = std::make_shared<PainterGarbage>();
}

const std::shared_ptr<PainterGarbage>& PainterGarbage::get_i()
{
    if (!i)
    {
        init();
    }
    return i;
}

void PainterGarbage::add(std::shared_ptr<painters::Painter> painter)
{
    painters.push_back(std::move(painter));
}

void PainterGarbage::clear()
{
    for (const auto& painter : painters)
    {
        painter->destroy();
    }
    painters.clear();
}

} // namespace com::gEngine
