#pragma once

#include "com/framework/utils/State.h"

#include <memory>

namespace states
{

// The title screen: the "inicio" picture over the whole screen until the advance key or button goes down,
// then the tutorial.
class Menu : public com::framework::utils::State
{
public:
    void update(double dt) override;
    void load(std::shared_ptr<com::loading::Resources> batch) override;
    void init() override;
};

} // namespace states
