/*
 * Keeps one lazily created registry of debug values. Each typed add function wraps an object, its
 * getter and its setter in the matching entry class, and add stamps the entry with the next id and
 * appends it. encode reads every entry through its getter into one text, and set finds entries by
 * id and hands them a text to convert. destroy drops the instance, so get_i starts over.
 */
#include "entitySystem/debug/Expose.h"

#include "entitySystem/debug/ExposeBool.h"
#include "entitySystem/debug/ExposeFloat.h"
#include "entitySystem/debug/ExposeInt.h"
#include "entitySystem/debug/ExposeString.h"

#include "lang/Text.h"

namespace entitySystem::debug
{

bool Expose::initialized = false;
std::shared_ptr<Expose> Expose::sInstance;

std::shared_ptr<Expose> Expose::get_i()
{
    // The flag, not the pointer, decides whether a new instance is created.
    if (!initialized)
    {
        initialized = true;
        sInstance = std::make_shared<Expose>();
    }
    return sInstance;
}

void Expose::addBool(std::shared_ptr<void> object, const std::string& displayName, Getter get, Setter set)
{
    add(std::make_shared<ExposeBool>(std::move(object), displayName, std::move(get), std::move(set)));
}

void Expose::addFloat(std::shared_ptr<void> object, const std::string& displayName, Getter get, Setter set)
{
    add(std::make_shared<ExposeFloat>(std::move(object), displayName, std::move(get), std::move(set)));
}

void Expose::addInt(std::shared_ptr<void> object, const std::string& displayName, Getter get, Setter set)
{
    add(std::make_shared<ExposeInt>(std::move(object), displayName, std::move(get), std::move(set)));
}

void Expose::addString(std::shared_ptr<void> object, const std::string& displayName, Getter get, Setter set)
{
    add(std::make_shared<ExposeString>(std::move(object), displayName, std::move(get), std::move(set)));
}

void Expose::add(std::shared_ptr<ExposeObject> entry)
{
    // Ids follow registration order: the third entry added gets 2.
    entry->id = id;
    ++id;
    all.push_back(std::move(entry));
}

std::string Expose::encode() const
{
    std::string out;
    for (const auto& entry : all)
    {
        // For an int entry followed by a float entry, the text reads
        // "0,a,<value>;;1,b,<value>,s;;".
        out += lang::cat(entry->id, ",", entry->displayName, ",", entry->toString(), ";;");
    }
    return out;
}

void Expose::set(int32_t entryId, const std::string& value) const
{
    for (const auto& entry : all)
    {
        // add gives each entry a distinct id, so at most one entry matches.
        if (entry->id == entryId)
        {
            entry->setFromText(value);
        }
    }
}

void Expose::destroy()
{
    sInstance.reset();
    // Entries still held elsewhere survive; they only leave the registry.
    initialized = false;
}

} // namespace entitySystem::debug
