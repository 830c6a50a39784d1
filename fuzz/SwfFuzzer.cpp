// A movie through the importer as the level's loaders run it: reading, timelines and shape conversion
// with the tessellator. Only lang::Error may leave; anything else is a finding.
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "lang/Error.h"
#include "lang/Trace.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The importer's warnings about odd but readable movies would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lang::setTraceSink([](const std::string&) {});
    return 0;
}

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
