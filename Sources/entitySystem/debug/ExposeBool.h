#pragma once

#include "entitySystem/debug/ExposeObject.h"

namespace entitySystem::debug
{

// A published Bool value.
class ExposeBool : public ExposeObject
{
public:
    using ExposeObject::ExposeObject;
};

} // namespace entitySystem::debug
