#include "body_decoder.h"

#include <zlib.h>

namespace {

constexpr int kWindowBits = 15;
constexpr int kGzipWindow = kWindowBits + 16;
constexpr std::size_t kOutputChunk = 64 * 1024;

// The first two bytes of a zlib stream: a method of 8 and a header that checks modulo 31.
bool isZlibHeader(unsigned char first, unsigned char second)
{
    return (first & 0x0F) == Z_DEFLATED && (first << 8 | second) % 31 == 0;
}

} // namespace

KBodyDecoder::KBodyDecoder(Coding coding) : m_coding(coding), m_stream(std::make_unique<z_stream>()) {}

KBodyDecoder::~KBodyDecoder()
{
    if (m_begun)
        inflateEnd(m_stream.get());
}

bool KBodyDecoder::restart()
{
    const int window = m_coding == Coding::Gzip ? kGzipWindow : m_raw ? -kWindowBits : kWindowBits;
    if (m_begun)
        return inflateReset2(m_stream.get(), window) == Z_OK;
    m_begun = inflateInit2(m_stream.get(), window) == Z_OK;
    return m_begun;
}

bool KBodyDecoder::decode(const char* bytes, std::size_t size, QByteArray& output, qsizetype limit)
{
    z_stream& stream = *m_stream;
    while (size > 0) {
        if (!m_begun || m_ended) {
            // Only gzip may hold several members one after another.
            if (m_ended && m_coding != Coding::Gzip)
                return false;
            if (!m_begun && m_coding == Coding::Deflate)
                m_raw = size < 2 || !isZlibHeader(bytes[0], bytes[1]);
            if (!restart())
                return false;
            m_ended = false;
        }
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        stream.avail_in = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
        const std::size_t offered = stream.avail_in;

        int result = Z_OK;
        while (result == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0)) {
            char chunk[kOutputChunk];
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof chunk;
            result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return false;
            const qsizetype produced = static_cast<qsizetype>(sizeof chunk - stream.avail_out);
            if (produced > limit - output.size())
                return false;
            output.append(chunk, produced);
            if (result == Z_BUF_ERROR)
                break;
        }
        m_ended = result == Z_STREAM_END;
        const std::size_t used = offered - stream.avail_in;
        bytes += used;
        size -= used;
        if (used == 0 && !m_ended)
            return false;
    }
    return true;
}
