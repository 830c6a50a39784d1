#pragma once

#include <chrono>

namespace kit
{

// How long a test waits at most for what runs beside it (a child process, the audio thread): a safety net
// against a hang, far beyond what it takes on a busy machine and well inside CTest's timeout. No test passes
// or fails by its event coming in time; it waits for the event itself.
constexpr std::chrono::minutes kSafetyBound{3};

} // namespace kit
