#pragma once

#include "kha/AssetDescription.h"

#include <memory>
#include <string>
#include <vector>

namespace kha
{

// The catalogue's entries of one kind, in declaration order: each has a description and a slot holding
// the loaded asset (null until loaded, and again after unload).
template <class T>
class AssetList
{
public:
    struct Entry
    {
        AssetDescription description;
        std::shared_ptr<T> slot;
    };

    // Adds an entry, or replaces the description of the entry of that name.
    void add(const AssetDescription& description)
    {
        if (Entry* entry = find(description.name))
        {
            entry->description = description;
            return;
        }
        mEntries.push_back(Entry{description, nullptr});
    }

    // The slot of that name; null when the asset is not loaded or the list has no such entry.
    std::shared_ptr<T> get(const std::string& name) const
    {
        const Entry* entry = find(name);
        return entry ? entry->slot : nullptr;
    }

    const AssetDescription* description(const std::string& name) const
    {
        const Entry* entry = find(name);
        return entry ? &entry->description : nullptr;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Entry& entry : mEntries)
        {
            out.push_back(entry.description.name);
        }
        return out;
    }

    Entry* find(const std::string& name)
    {
        for (Entry& entry : mEntries)
        {
            if (entry.description.name == name)
            {
                return &entry;
            }
        }
        return nullptr;
    }

    const Entry* find(const std::string& name) const { return const_cast<AssetList*>(this)->find(name); }

    void clear() { mEntries.clear(); }

private:
    std::vector<Entry> mEntries;
};

} // namespace kha
