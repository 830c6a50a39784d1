#include "extraSwf/swfDecoder/format/Inflate.h"

#include "extraSwf/swfDecoder/ImportBudget.h"
#include "lang/Error.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace extraSwf::swfDecoder::format
{

namespace
{

constexpr std::size_t chunk = 64 * 1024;

class Stream
{
public:
    Stream()
    {
        if (inflateInit(&stream) != Z_OK)
        {
            throw lang::Error("compressed SWF body: zlib could not start");
        }
    }
    ~Stream() { inflateEnd(&stream); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    z_stream stream{};
};

[[noreturn]] void fail(const std::string& message)
{
    throw lang::Error("compressed SWF body: " + message);
}

} // namespace

ImportVector<uint8_t> Inflate::inflateExactly(std::span<const uint8_t> compressed, std::size_t expectedLength)
{
    Stream zs;
    z_stream& s = zs.stream;
    // The header's length sizes the output at once, so that it does not regrow as it fills; a length that lies
    // reserves no more than half of what the import may still allocate, leaving room for the tags read from the
    // body, and a body longer than that grows as it inflates, each growth counted as before.
    const std::size_t trusted = ImportBudget::memoryLeft() / 2;
    ImportVector<uint8_t> out;
    out.reserve(expectedLength < trusted ? expectedLength + 1 : trusted);
    std::size_t consumed = 0;
    for (;;)
    {
        if (s.avail_in == 0 && consumed < compressed.size())
        {
            const std::size_t take = std::min(chunk, compressed.size() - consumed);
            s.next_in = const_cast<Bytef*>(compressed.data() + consumed);
            s.avail_in = static_cast<uInt>(take);
            consumed += take;
        }
        // One byte more than expected is room for detecting a body that is too long.
        const std::size_t produced = out.size() - s.avail_out;
        if (s.avail_out == 0)
        {
            const std::size_t room = std::min(chunk, expectedLength + 1 - produced);
            out.resize(produced + room);
            s.next_out = out.data() + produced;
            s.avail_out = static_cast<uInt>(room);
        }
        const int result = inflate(&s, Z_NO_FLUSH);
        const std::size_t total = out.size() - s.avail_out;
        if (total > expectedLength)
        {
            fail("inflates to more than the " + std::to_string(expectedLength) + " bytes its header states");
        }
        if (result == Z_STREAM_END)
        {
            if (total != expectedLength)
            {
                fail("inflates to " + std::to_string(total) + " bytes, its header states " +
                     std::to_string(expectedLength));
            }
            out.resize(total);
            return out;
        }
        if (result == Z_BUF_ERROR && s.avail_in == 0 && consumed == compressed.size())
        {
            fail("truncated after " + std::to_string(total) + " bytes");
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
        {
            fail(s.msg != nullptr ? s.msg : "corrupt data");
        }
    }
}

} // namespace extraSwf::swfDecoder::format
