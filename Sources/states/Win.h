#pragma once

#include "com/framework/utils/State.h"

#include <memory>

namespace extraSwf::display
{
class Sprite;
}

namespace states
{

// The win screen: white clear colour, the "win_swf" movie played once with the "win" sound, then the title
// by itself; input is ignored. The white clear colour stays for every later screen.
class Win : public com::framework::utils::State
{
public:
    std::shared_ptr<extraSwf::display::Sprite> sprite;

    void update(double dt) override;
    void load(std::shared_ptr<com::loading::Resources> batch) override;
    void init() override;
};

} // namespace states
