/*
 * Sends diagnostic lines to one process-wide sink, a function-local static; with no sink, each
 * line goes to standard error, flushed at once.
 */
#include "lang/Trace.h"

#include <cstdio>
#include <utility>

namespace lang
{

namespace
{
TraceSink& currentSink()
{
    static TraceSink sink;
    return sink;
}
} // namespace

void trace(const std::string& line)
{
    if (currentSink())
    {
        currentSink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

TraceSink setTraceSink(TraceSink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace lang
