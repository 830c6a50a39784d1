// A movie through the importer as the level's loaders run it: reading, timelines and shape conversion
// with the tessellator. Only lang::Error may leave; anything else is a finding.
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "lang/Error.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    extraSwf::swfDecoder::SwfImporter importer;
    size_t shapes = 0;
    try
    {
        importer.decode(
            std::span<const uint8_t>(data, size), 2.0, 0.1, [](extraSwf::swfDecoder::SwfImporter&) {},
            [&shapes](const std::shared_ptr<extraSwf::swfDecoder::ShapeInfo>&) { ++shapes; });
    }
    catch (const lang::Error&)
    {
    }
    return 0;
}
