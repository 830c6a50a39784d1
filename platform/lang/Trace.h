#pragma once

#include <functional>
#include <string>

namespace lang
{

using TraceSink = std::function<void(const std::string&)>;

// Writes one diagnostic line to the trace output (standard error unless a sink is installed).
void trace(const std::string& line);

// Replaces the trace output; an empty sink restores standard error. Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);

} // namespace lang
