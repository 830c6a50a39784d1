#pragma once

#include "entitySystem/debug/ExposeObject.h"

namespace entitySystem::debug
{

// A published String value.
class ExposeString : public ExposeObject
{
public:
    using ExposeObject::ExposeObject;
};

} // namespace entitySystem::debug
