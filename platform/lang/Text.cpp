/*
 * Converts single values to the text that concatenation joins. Strings pass through. A null C
 * string or nullptr becomes "null". Floating values become NaN, Infinity, -Infinity or
 * std::to_chars' shortest round-trip decimal.
 */
#include "lang/Text.h"

#include <charconv>
#include <cmath>

namespace lang
{

std::string str(const std::string& text)
{
    return text;
}

std::string str(std::string_view text)
{
    return std::string(text);
}

std::string str(const char* text)
{
    return text ? std::string(text) : std::string("null");
}

std::string str(std::nullptr_t)
{
    return "null";
}

std::string str(bool value)
{
    return value ? "true" : "false";
}

std::string str(char value)
{
    return std::string(1, value);
}

std::string str(double value)
{
    if (std::isnan(value))
    {
        return "NaN";
    }
    if (std::isinf(value))
    {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Shortest form gives "1" for 1.0 and "0.1" for 0.1; 64 chars holds any double's.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A 32-bit value is widened first, as the runtime does when it prints one.
std::string str(float value)
{
    // Widening keeps the float's exact value, so 0.1f prints as 0.10000000149011612.
    return str(static_cast<double>(value));
}

} // namespace lang
