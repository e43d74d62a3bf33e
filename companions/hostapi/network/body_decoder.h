#pragma once

#include <QByteArray>

#include <memory>

struct z_stream_s;

// Undoes the gzip or deflate coding of a body as it arrives, and tells a stream that is broken or cut short
// from a whole one, which zlib checks by its length and checksum.
class KBodyDecoder
{
public:
    enum class Coding { Gzip, Deflate };

    explicit KBodyDecoder(Coding coding);
    ~KBodyDecoder();
    KBodyDecoder(const KBodyDecoder&) = delete;
    KBodyDecoder& operator=(const KBodyDecoder&) = delete;

    // Appends what the bytes decode to, but stops with false once `output` would pass `limit` bytes or the
    // stream is broken.
    bool decode(const char* bytes, std::size_t size, QByteArray& output, qsizetype limit);
    // Whether every stream that began has ended.
    bool isWhole() const { return !m_begun || m_ended; }

private:
    bool restart();

    Coding m_coding;
    std::unique_ptr<z_stream_s> m_stream;
    bool m_begun = false;
    bool m_ended = false;
    // A deflate body may lack the zlib wrapper, as some servers send it.
    bool m_raw = false;
};
