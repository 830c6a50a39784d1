#include "extraSwf/SwfLoader.h"

#include "extraSwf/SwfUploader.h"
#include "kha/Assets.h"

namespace extraSwf
{

SwfLoader::SwfLoader(std::string name_, double optimize_, double scale_, bool bake_)
    : name(std::move(name_)), bake(bake_), optimize(optimize_), scale(scale_)
{
}

void SwfLoader::load(std::function<void()> onDone)
{
    kha::Assets::loadBlob(name,
                          [&](const std::shared_ptr<kha::internal::BytesBlob>& blob)
                          {
                              SwfUploader uploader;
                              uploader.upload(*blob, name, onDone, optimize, scale, bake);
                          });
    kha::Assets::unloadBlob(name);
}

} // namespace extraSwf
