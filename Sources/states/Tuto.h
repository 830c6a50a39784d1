#pragma once

#include "com/framework/utils/State.h"

#include <memory>

namespace states
{

// The instructions screen: the "tuto" picture over the whole screen. Its init forgets the presses of the
// frame that left the title screen, so that one press never passes both screens. The advance test starts
// the level.
class Tuto : public com::framework::utils::State
{
public:
    void update(double dt) override;
    void load(std::shared_ptr<com::loading::Resources> batch) override;
    void init() override;
};

} // namespace states
