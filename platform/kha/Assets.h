#pragma once

#include "kha/AssetDescription.h"
#include "kha/AssetList.h"
#include "kha/Sound.h"
#include "kha/Video.h"
#include "kha/internal/BytesBlob.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kha
{

class Image;
class Kravur;

// Asset loading by name through the catalogue lists. Every load completes before it returns: the file (the
// description's first, relative to the working directory) is read, the asset is stored in the entry's slot
// and done runs with it. The failed callback is never called: a missing image or sound file is fatal (the
// warning "Could not open file <path>.", a box captioned "Error", exit code 1); a missing blob or font
// file, or an unreadable file of any kind, raises an error.
class Assets
{
public:
    using Failed = std::function<void(const std::string&)>;

    static AssetList<Image> images;
    static AssetList<Sound> sounds;
    static AssetList<internal::BytesBlob> blobs;
    static AssetList<Kravur> fonts;
    // The platform plays no video: the list stays empty.
    static AssetList<Video> videos;

    static void loadImage(const std::string& name, const std::function<void(std::shared_ptr<Image>)>& done,
                          const Failed& failed = nullptr);
    static void loadSound(const std::string& name, const std::function<void(std::shared_ptr<Sound>)>& done,
                          const Failed& failed = nullptr);
    static void loadBlob(const std::string& name,
                         const std::function<void(std::shared_ptr<internal::BytesBlob>)>& done,
                         const Failed& failed = nullptr);
    static void loadFont(const std::string& name, const std::function<void(std::shared_ptr<Kravur>)>& done,
                         const Failed& failed = nullptr);

    // Release the loaded asset (an image's texture, a sound's samples, a blob's bytes, a font's data) and
    // empty the slot. An asset that is not loaded is left alone.
    static void unloadImage(const std::string& name);
    static void unloadSound(const std::string& name);
    static void unloadBlob(const std::string& name);
    static void unloadFont(const std::string& name);

    // Load straight from a description, without a catalogue entry.
    static std::shared_ptr<Image> loadImageFromDescription(const AssetDescription& description);
    static std::shared_ptr<Sound> loadSoundFromDescription(const AssetDescription& description);
    static std::shared_ptr<internal::BytesBlob> loadBlobFromDescription(const AssetDescription& description);
    static std::shared_ptr<Kravur> loadFontFromDescription(const AssetDescription& description);

    // Empties every list, members included (tests start fresh).
    static void reset();
};

} // namespace kha
