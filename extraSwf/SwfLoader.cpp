#include "extraSwf/SwfLoader.h"

#include "extraSwf/SwfUploader.h"
#include "kha/Assets.h"
#include "lang/Error.h"

namespace extraSwf
{

namespace
{

// Imports and registers the movie, with an error of the import naming the movie; true once the upload has
// reported. Without a report wanted the upload gets no callback, to handle that as it does.
bool importNamed(const kha::internal::BytesBlob& blob, const SwfLoader& loader, bool report)
{
    bool reported = false;
    SwfUploader::Done done;
    if (report)
    {
        done = [&] { reported = true; };
    }
    try
    {
        SwfUploader uploader;
        uploader.upload(blob, loader.name, done, loader.optimize, loader.scale, loader.bake);
    }
    // Any failure, the upload's own included (a GPU out of memory), is one of this movie.
    catch (const std::exception& error)
    {
        throw lang::Error("SWF movie " + loader.name + ": " + error.what());
    }
    return reported;
}

} // namespace

SwfLoader::SwfLoader(std::string name_, double optimize_, double scale_, bool bake_)
    : name(std::move(name_)), bake(bake_), optimize(optimize_), scale(scale_)
{
}

void SwfLoader::load(std::function<void()> onDone)
{
    kha::Assets::loadBlob(name,
                          [&](const std::shared_ptr<kha::internal::BytesBlob>& blob)
                          {
                              // Reported outside the import, so that the caller's own errors are not put on
                              // the movie.
                              if (importNamed(*blob, *this, static_cast<bool>(onDone)))
                              {
                                  onDone();
                              }
                          });
    kha::Assets::unloadBlob(name);
}

} // namespace extraSwf
