#pragma once

#include <stdexcept>
#include <string>

namespace lang
{

// The one error the system raises: it carries the system's own message text. Only main catches it.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string& message);
};

} // namespace lang
