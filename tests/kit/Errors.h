#pragma once

#include "lang/Error.h"

#include <functional>
#include <string>

namespace kit
{

// The message of the lang::Error the action raises, or "no error".
inline std::string errorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const lang::Error& e)
    {
        return e.what();
    }
    return "no error";
}

} // namespace kit
