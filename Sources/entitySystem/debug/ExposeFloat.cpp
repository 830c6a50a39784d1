/*
 * Adds the ",s" marker after the base value text of a float entry.
 */
#include "entitySystem/debug/ExposeFloat.h"

namespace entitySystem::debug
{

std::string ExposeFloat::toString() const
{
    return ExposeObject::toString() + ",s";
}

} // namespace entitySystem::debug
