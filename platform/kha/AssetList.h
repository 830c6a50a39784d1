#pragma once

#include "kha/AssetDescription.h"
#include "lang/Text.h"
#include "lang/Trace.h"

#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kha
{

// The kinds of member the catalogue declares for every asset: the slot is named like the asset, the others
// by the asset name followed by "Name", "Description", "Load" or "Unload".
enum class AssetMemberKind
{
    Slot,
    Name,
    Description,
    Load,
    Unload
};

// The catalogue's entries of one kind, in declaration order: each has a description and a slot holding
// the loaded asset (null until loaded, and again after unload).
//
// Besides the typed operations, a list answers lookups by member name through an explicit table that the
// generated catalogue fills (declareMember): reading a slot, name or description, storing into a slot, and
// obtaining an asset's load or unload operation, or the list's own "names" and "get", as a callable.
template <class T>
class AssetList
{
public:
    struct Entry
    {
        AssetDescription description;
        std::shared_ptr<T> slot;
    };

    using Done = std::function<void()>;
    using Failed = std::function<void(const std::string&)>;
    // The platform loader and unloader of this list's kind, by asset name.
    using LoadFunction = void (*)(const std::string&, const std::function<void(std::shared_ptr<T>)>&,
                                  const Failed&);
    using UnloadFunction = void (*)(const std::string&);
    using LoadOperation = std::function<void(const Done&, const Failed&)>;
    using UnloadOperation = std::function<void()>;
    using Getter = std::function<std::shared_ptr<T>(const std::string&)>;
    // A member read by name; monostate when the list has no member of that name.
    using Member = std::variant<std::monostate, std::shared_ptr<T>, std::string, AssetDescription, LoadOperation,
                                UnloadOperation, std::vector<std::string>, Getter>;

    AssetList(LoadFunction loader, UnloadFunction unloader) : mLoad(loader), mUnload(unloader) {}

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

    // Makes memberName name that member of the asset; a later declaration of the same name replaces it.
    void declareMember(const std::string& memberName, AssetMemberKind kind, const std::string& assetName)
    {
        mMembers[memberName] = {kind, assetName};
    }

    // A load operation obtained here traces failures with the position of this lookup.
    Member member(const std::string& memberName, std::source_location where = std::source_location::current()) const
    {
        if (memberName == "names")
        {
            return names();
        }
        if (memberName == "get")
        {
            return Getter([this](const std::string& name) { return get(name); });
        }
        auto found = mMembers.find(memberName);
        const Entry* entry = found == mMembers.end() ? nullptr : find(found->second.second);
        if (!entry)
        {
            return std::monostate{};
        }
        const std::string& assetName = entry->description.name;
        switch (found->second.first)
        {
        case AssetMemberKind::Slot:
            return entry->slot;
        case AssetMemberKind::Name:
            return assetName;
        case AssetMemberKind::Description:
            return entry->description;
        case AssetMemberKind::Load:
            return LoadOperation([this, assetName, where](const Done& done, const Failed& failed)
                                 { load(assetName, done, failed, where); });
        case AssetMemberKind::Unload:
            return UnloadOperation([this, assetName] { unload(assetName); });
        }
        return std::monostate{};
    }

    // Stores into the slot named memberName; false (nothing stored) when memberName names no slot.
    bool setMember(const std::string& memberName, std::shared_ptr<T> value)
    {
        auto found = mMembers.find(memberName);
        Entry* entry = found == mMembers.end() || found->second.first != AssetMemberKind::Slot
                           ? nullptr
                           : find(found->second.second);
        if (entry)
        {
            entry->slot = std::move(value);
        }
        return entry != nullptr;
    }

    // The asset's load operation: the platform loader, with a done that ignores the loaded asset. Without a
    // failure callback, failures are traced with the caller's position.
    void load(const std::string& assetName, const Done& done, const Failed& failed = nullptr,
              std::source_location where = std::source_location::current()) const
    {
        Failed onFailure = failed;
        if (!onFailure)
        {
            onFailure = [where](const std::string& error)
            {
                lang::trace(lang::cat(error, " (", where.file_name(), ":", static_cast<int32_t>(where.line()), ")"));
            };
        }
        auto ignoreAsset = [done](const std::shared_ptr<T>&)
        {
            if (done)
            {
                done();
            }
        };
        mLoad(assetName, ignoreAsset, onFailure);
    }

    // The asset's unload operation: releases the loaded asset and empties the slot.
    void unload(const std::string& assetName) const { mUnload(assetName); }

    // Forgets every entry and member (tests start fresh).
    void clear()
    {
        mEntries.clear();
        mMembers.clear();
    }

private:
    std::vector<Entry> mEntries;
    // Member name to its kind and asset name.
    std::map<std::string, std::pair<AssetMemberKind, std::string>> mMembers;
    LoadFunction mLoad;
    UnloadFunction mUnload;
};

} // namespace kha
