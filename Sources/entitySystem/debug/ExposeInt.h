#pragma once

#include "entitySystem/debug/ExposeObject.h"

namespace entitySystem::debug
{

// A published Int value.
class ExposeInt : public ExposeObject
{
public:
    using ExposeObject::ExposeObject;
};

} // namespace entitySystem::debug
