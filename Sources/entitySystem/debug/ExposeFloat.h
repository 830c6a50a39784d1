#pragma once

#include "entitySystem/debug/ExposeObject.h"

namespace entitySystem::debug
{

// A published Float value; its text carries the marker ",s" after the value.
class ExposeFloat : public ExposeObject
{
public:
    using ExposeObject::ExposeObject;

    std::string toString() const override;
};

} // namespace entitySystem::debug
