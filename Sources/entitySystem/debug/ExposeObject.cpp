/*
 * Wraps one value behind a getter and a setter. toString turns the getter's variant answer into
 * text, and setFromText passes a text to the setter. Each of them raises an error naming the entry
 * when its function is empty.
 */
#include "entitySystem/debug/ExposeObject.h"

#include "lang/Error.h"
#include "lang/Text.h"

namespace entitySystem::debug
{

ExposeObject::ExposeObject(std::shared_ptr<void> exposed, std::string name, Getter getter, Setter setter)
    : object(std::move(exposed)), displayName(std::move(name)), get(std::move(getter)), set(std::move(setter))
{
}

std::string ExposeObject::toString() const
{
    if (!get)
    {
        throw lang::Error("exposed value " + displayName + " has no getter");
    }
    // Each alternative is converted through lang::str; the monostate alternative is converted as a
    // null.
    return std::visit(
        [](const auto& value) -> std::string
        {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
            {
                return lang::str(nullptr);
            }
            else
            {
                return lang::str(value);
            }
        },
        get(object));
}

void ExposeObject::setFromText(const std::string& value) const
{
    if (!set)
    {
        throw lang::Error("exposed value " + displayName + " has no setter");
    }
    set(object, value);
}

} // namespace entitySystem::debug
