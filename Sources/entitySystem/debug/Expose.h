#pragma once

#include "entitySystem/debug/ExposeObject.h"

#include <memory>
#include <string>
#include <vector>

namespace entitySystem::debug
{

// Registry of published debug values (Expose::get_i(), created on first access). Entries get ids from 0 in
// registration order; encode writes them all as one line, set changes one of them from a text.
class Expose
{
public:
    using Getter = ExposeObject::Getter;
    using Setter = ExposeObject::Setter;

    // The id the next entry receives; never decreased.
    int32_t id = 0;
    std::vector<std::shared_ptr<ExposeObject>> all;

    static bool initialized;
    static std::shared_ptr<Expose> get_i();

    void addBool(std::shared_ptr<void> object, const std::string& displayName, Getter get, Setter set);
    void addFloat(std::shared_ptr<void> object, const std::string& displayName, Getter get, Setter set);
    void addInt(std::shared_ptr<void> object, const std::string& displayName, Getter get, Setter set);
    void addString(std::shared_ptr<void> object, const std::string& displayName, Getter get, Setter set);

    // id "," displayName "," value ";;" per entry, in order; no part is escaped.
    std::string encode() const;
    // Calls the setter of every entry whose id matches; an unknown id changes nothing.
    void set(int32_t entryId, const std::string& value) const;
    // Forgets the registry: the next get_i() creates a new, empty one whose ids start at 0 again.
    void destroy();

private:
    static std::shared_ptr<Expose> sInstance;

    void add(std::shared_ptr<ExposeObject> entry);
};

} // namespace entitySystem::debug
