#pragma once

#include <memory>
#include <vector>

namespace com::gEngine
{

namespace painters
{
class Painter;
}

// The painters whose GPU objects are released when a state is left (those made with autoDestroy).
class PainterGarbage
{
public:
    static std::shared_ptr<PainterGarbage> i;

    std::vector<std::shared_ptr<painters::Painter>> painters;

    // A fresh, empty registry in i (the renderer's constructor; tests start fresh with it too).
    static void init();
    // The registry, made on first use.
    static const std::shared_ptr<PainterGarbage>& get_i();

    void add(std::shared_ptr<painters::Painter> painter);
    // Destroys every listed painter in list order, then empties the list.
    void clear();
};

} // namespace com::gEngine
