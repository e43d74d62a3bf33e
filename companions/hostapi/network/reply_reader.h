#pragma once

#include "body_decoder.h"

#include <zodar/network.h>

#include <QHash>

#include <optional>
#include <string_view>

// The most that a reply may hold, its header lines and its decoded body together. A reply past it fails:
// Qt's byte arrays and the texts made of them would give out not far above it.
constexpr qsizetype kMaxReplyBytes = qsizetype(256) << 20;

// Reads one reply as it arrives: the status line and the headers, then the body. It keeps only what passes
// the rules of HTTP framing and the bound above, and otherwise fails and keeps failing.
class KReplyReader
{
public:
    // `expectsBody` is false for a HEAD request. `decodes` when the client asked for gzip or deflate.
    KReplyReader(bool expectsBody, bool decodes) : m_expectsBody(expectsBody), m_decodes(decodes) {}

    // A line as the client received it, with its line end. False when the reply is broken.
    bool readHeaderLine(std::string_view line);
    bool readBody(const char* bytes, std::size_t size);
    // At the end of the transfer. False when the body's coding was cut short.
    bool finish();

    bool failed() const { return m_failed; }
    int status() const { return m_status; }
    NetworkHeaders headers() const;
    QByteArray takeBody() { return std::move(m_body); }
    // The Location header of the last response.
    std::optional<QByteArray> location() const { return m_location; }

private:
    bool fail()
    {
        m_failed = true;
        return false;
    }
    bool beginResponse(std::string_view statusLine);
    bool addHeader(std::string_view line);
    bool endHeaders();

    bool m_expectsBody;
    bool m_decodes;
    bool m_failed = false;
    bool m_inHeaders = false;
    int m_status = 0;
    qsizetype m_headerBytes = 0;
    struct Header
    {
        QString name;
        QString value;
    };

    // Each name once, with the values of all its lines.
    std::vector<Header> m_headers;
    // Where each name is, by its lower case.
    QHash<QString, std::size_t> m_places;
    // The header that a continued line continues; none before the first.
    std::size_t m_last = std::size_t(-1);
    bool m_lastGoverns = false;
    std::optional<qulonglong> m_contentLength;
    std::optional<QByteArray> m_location;
    QByteArray m_contentEncoding;
    std::unique_ptr<KBodyDecoder> m_decoder;
    QByteArray m_body;
};
