#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace entitySystem::debug
{

// One published value of a live object: the registry reads it through get and writes it from text through
// set. The kind of the value is the entry's class (ExposeBool, ExposeFloat, ExposeInt, ExposeString).
class ExposeObject
{
public:
    // A dynamic value as the getter answers it; monostate is null.
    using Value = std::variant<std::monostate, bool, int32_t, double, std::string>;
    using Getter = std::function<Value(const std::shared_ptr<void>& object)>;
    // Converts the text and stores the value; a text it cannot convert is its own concern.
    using Setter = std::function<void(const std::shared_ptr<void>& object, const std::string& value)>;

    ExposeObject(std::shared_ptr<void> object, std::string displayName, Getter get, Setter set);
    virtual ~ExposeObject() = default;

    int32_t id = 0;
    std::shared_ptr<void> object;
    std::string displayName;
    Getter get;
    Setter set;

    // The current value in its ordinary text form; a null value reads "null".
    virtual std::string toString() const;
    // Calls the setter with the text.
    void setFromText(const std::string& value) const;
};

} // namespace entitySystem::debug
