/*
 * Backs the static catalogue lists with synchronous loaders. A load finds the entry by name and
 * reads the first file of its description. It converts the bytes: images through the .k reader,
 * sounds through the WAV reader, fonts through the font reader, and blobs kept raw. It then stores
 * the result in the slot and calls done. Unload calls the asset's own unload and nulls the slot.
 * Failed callbacks are never used; problems throw lang::Error or, for missing image and sound
 * files, exit.
 */
#include "kha/Assets.h"

#include "kha/ErrorBox.h"
#include "kha/FileReader.h"
#include "kha/Image.h"
#include "kha/KFile.h"
#include "kha/Kravur.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <span>

namespace kha
{

namespace
{

// Videos have no loader: any load throws, and the failed callback is not called.
void loadVideo(const std::string& name, const std::function<void(std::shared_ptr<Video>)>&, const Assets::Failed&)
{
    throw lang::Error(lang::cat("No video asset named ", name));
}

void unloadVideo(const std::string&) {}

} // namespace

// Each list is bound to its kind's loader and unloader, which the list's load and unload
// operations forward to by asset name.
AssetList<Image> Assets::images{&Assets::loadImage, &Assets::unloadImage};
AssetList<Sound> Assets::sounds{&Assets::loadSound, &Assets::unloadSound};
AssetList<internal::BytesBlob> Assets::blobs{&Assets::loadBlob, &Assets::unloadBlob};
AssetList<Kravur> Assets::fonts{&Assets::loadFont, &Assets::unloadFont};
AssetList<Video> Assets::videos{&loadVideo, &unloadVideo};

namespace
{

// Only the first file is used; an entry with an empty file list throws before anything is read.
const std::string& firstFile(const AssetDescription& description)
{
    if (description.files.empty())
    {
        throw lang::Error(lang::cat("Asset ", description.name, " has no file"));
    }
    return description.files.front();
}

std::string couldNotOpen(const std::string& path)
{
    return lang::cat("Could not open file ", path, ".");
}

// Images and sounds: a missing file ends the program with the error box.
std::vector<uint8_t> readOrExit(const AssetDescription& description)
{
    const std::string& path = firstFile(description);
    auto bytes = FileReader::read(path);
    if (!bytes)
    {
        // exitWithError does not return, so the dereference below only runs when bytes holds a
        // value.
        ErrorBox::exitWithError(couldNotOpen(path));
    }
    return std::move(*bytes);
}

// Blobs and fonts: a missing file raises an error.
std::vector<uint8_t> readOrThrow(const AssetDescription& description)
{
    const std::string& path = firstFile(description);
    auto bytes = FileReader::read(path);
    if (!bytes)
    {
        throw lang::Error(couldNotOpen(path));
    }
    return std::move(*bytes);
}

// Plain RGBA32 and RGBA128 upload the raw pixels with the matching texture format, while ASTC and
// DXT5 go through the compressed path.
std::shared_ptr<Image> imageOf(const KFile& file)
{
    switch (file.format)
    {
    case KFile::Format::RGBA32:
        return Image::fromBytes(file.data, file.width, file.height, graphics4::TextureFormat::RGBA32);
    case KFile::Format::RGBA128:
        return Image::fromBytes(file.data, file.width, file.height, graphics4::TextureFormat::RGBA128);
    case KFile::Format::ASTC:
        return Image::fromCompressed(CompressedFormat::ASTC, file.data, file.width, file.height);
    case KFile::Format::DXT5:
        return Image::fromCompressed(CompressedFormat::DXT5, file.data, file.width, file.height);
    case KFile::Format::None:
        break;
    }
    // No pixel data: a defined texture of the picture's size, transparent black.
    return Image::create(file.width, file.height);
}

// If load throws, the slot keeps its old value and done never runs; an unknown name throws naming
// the kind, e.g. "No sound asset named boom".
template <class T, class Load>
void loadByName(AssetList<T>& list, const std::string& kind, const std::string& name,
                const std::function<void(std::shared_ptr<T>)>& done, Load load)
{
    auto* entry = list.find(name);
    if (!entry)
    {
        throw lang::Error(lang::cat("No ", kind, " asset named ", name));
    }
    entry->slot = load(entry->description);
    if (done)
    {
        done(entry->slot);
    }
}

// Only a loaded asset is released, and unknown names are ignored; the slot is nulled after the
// release so get reports the asset as not loaded.
template <class T, class Release>
void unloadByName(AssetList<T>& list, const std::string& name, Release release)
{
    auto* entry = list.find(name);
    if (entry && entry->slot)
    {
        release(*entry->slot);
        entry->slot = nullptr;
    }
}

} // namespace

std::shared_ptr<Image> Assets::loadImageFromDescription(const AssetDescription& description)
{
    std::vector<uint8_t> bytes = readOrExit(description);
    return imageOf(KFile::read(bytes, firstFile(description)));
}

std::shared_ptr<Sound> Assets::loadSoundFromDescription(const AssetDescription& description)
{
    std::vector<uint8_t> bytes = readOrExit(description);
    return Sound::fromWav(bytes, firstFile(description));
}

std::shared_ptr<internal::BytesBlob> Assets::loadBlobFromDescription(const AssetDescription& description)
{
    // Blob bytes are kept as read, with no parsing, so only a missing or unreadable file can fail.
    return std::make_shared<internal::BytesBlob>(readOrThrow(description));
}

std::shared_ptr<Kravur> Assets::loadFontFromDescription(const AssetDescription& description)
{
    // Font parse errors are rethrown with the path in front, e.g. "Could not read font
    // fonts/a.ttf: <reason>"; errors from reading the file itself pass through unwrapped.
    std::vector<uint8_t> bytes = readOrThrow(description);
    try
    {
        return Kravur::fromBytes(std::move(bytes));
    }
    catch (const lang::Error& error)
    {
        throw lang::Error(lang::cat("Could not read font ", firstFile(description), ": ", error.what()));
    }
}

// The failed callback is ignored: errors propagate as exceptions to whoever invoked the load.
void Assets::loadImage(const std::string& name, const std::function<void(std::shared_ptr<Image>)>& done,
                       const Failed&)
{
    loadByName(images, "image", name, done, loadImageFromDescription);
}

void Assets::loadSound(const std::string& name, const std::function<void(std::shared_ptr<Sound>)>& done,
                       const Failed&)
{
    loadByName(sounds, "sound", name, done, loadSoundFromDescription);
}

void Assets::loadBlob(const std::string& name, const std::function<void(std::shared_ptr<internal::BytesBlob>)>& done,
                      const Failed&)
{
    loadByName(blobs, "blob", name, done, loadBlobFromDescription);
}

void Assets::loadFont(const std::string& name, const std::function<void(std::shared_ptr<Kravur>)>& done,
                      const Failed&)
{
    loadByName(fonts, "font", name, done, loadFontFromDescription);
}

void Assets::unloadImage(const std::string& name)
{
    unloadByName(images, name, [](Image& image) { image.unload(); });
}

void Assets::unloadSound(const std::string& name)
{
    unloadByName(sounds, name, [](Sound& sound) { sound.unload(); });
}

void Assets::unloadBlob(const std::string& name)
{
    unloadByName(blobs, name, [](internal::BytesBlob& blob) { blob.unload(); });
}

void Assets::unloadFont(const std::string& name)
{
    unloadByName(fonts, name, [](Kravur& font) { font.unload(); });
}

// Slots are dropped along with their entries, without calling any asset's unload.
void Assets::reset()
{
    images.clear();
    sounds.clear();
    blobs.clear();
    fonts.clear();
    videos.clear();
}

} // namespace kha
