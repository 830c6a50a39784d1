#pragma once

#include "extraSwf/SwfData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

template <class T>
std::vector<std::shared_ptr<const T>> entriesOf(const std::map<int32_t, std::shared_ptr<const T>>& map)
{
    std::vector<std::shared_ptr<const T>> entries;
    for (const auto& [id, entry] : map)
    {
        entries.push_back(entry);
    }
    return entries;
}

// A loaded movie cannot be edited: a test that needs what its import never makes (other frames, a missing mesh)
// registers a copy of it under another name. The copy shares the movie's symbols and meshes, the symbols given
// replace those of their ids, and without its meshes the copy draws nothing.
inline std::shared_ptr<extraSwf::SwfData>
copyOfMovie(const extraSwf::SwfData& movie, std::string name,
            const std::vector<std::shared_ptr<const extraSwf::display::SpriteDrawInfo>>& replacing = {},
            bool withMeshes = true)
{
    auto sprites = entriesOf(movie.sprites);
    // Of two entries with one id the later wins.
    sprites.insert(sprites.end(), replacing.begin(), replacing.end());
    return std::make_shared<extraSwf::SwfData>(
        std::move(name), movie.frameRate, sprites,
        withMeshes ? entriesOf(movie.shapes) : std::vector<std::shared_ptr<const extraSwf::display::ShapeDrawInfo>>{},
        entriesOf(movie.hitShapes));
}

} // namespace kit
