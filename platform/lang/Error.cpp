/*
 * Passes the message to std::runtime_error, so what() returns it.
 */
#include "lang/Error.h"

namespace lang
{

Error::Error(const std::string& message) : std::runtime_error(message) {}

} // namespace lang
