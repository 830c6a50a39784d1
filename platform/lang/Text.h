#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lang
{

// Text conversion as the engine's concatenations expect it: a null text is "null", numbers take their
// shortest exact decimal form (integral values without a decimal point), booleans are true or false.
std::string str(const std::string& text);
std::string str(std::string_view text);
std::string str(const char* text);
std::string str(std::nullptr_t);
std::string str(bool value);
std::string str(double value);
std::string str(float value);
std::string str(char value);

template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string str(T value)
{
    return std::to_string(value);
}

template <class T>
std::string str(const std::shared_ptr<T>& value)
{
    return value ? str(*value) : std::string("null");
}

// Concatenates the text forms of all arguments: cat("render target ", id, " not found").
template <class... Args>
std::string cat(const Args&... args)
{
    std::string out;
    (out.append(str(args)), ...);
    return out;
}

} // namespace lang
