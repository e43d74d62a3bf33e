// Whatever a server sends, the host's HTTP client reads it without fault, and keeps no more of it than the
// bound. The first byte chooses the request's kind and the size of the pieces in which the body comes.

#include "reply_reader.h"

#include <cstdlib>
#include <string_view>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    KReplyReader reader((data[0] & 1) != 0, (data[0] & 2) != 0);
    const std::size_t piece = 1 + (data[0] >> 2);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    // Lines end at each line feed, as curl hands them over, until the empty one after the headers.
    bool going = true;
    for (bool headers = true; going && headers && !rest.empty();) {
        const std::string_view line = rest.substr(0, std::min(rest.find('\n'), rest.size() - 1) + 1);
        rest.remove_prefix(line.size());
        going = reader.readHeaderLine(line);
        headers = line != "\r\n" && line != "\n";
    }
    while (going && !rest.empty()) {
        const std::size_t taken = std::min(piece, rest.size());
        going = reader.readBody(rest.data(), taken);
        rest.remove_prefix(taken);
    }
    if (going && reader.finish()) {
        check(reader.status() >= 200 && reader.status() <= 599);
        check(reader.takeBody().size() <= kMaxReplyBytes);
    }
    check(going || reader.failed());
    reader.headers();
    return 0;
}
