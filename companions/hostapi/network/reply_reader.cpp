/*
 * Checks one HTTP reply as it arrives and collects its status, headers and body. A status line
 * clears the state for a new response, the lines after it are stored, and the empty line decides
 * whether a body follows, how large it may be and how it is decoded. Body bytes then go through
 * the decoder or straight into the body, and a last call tells whether the reply was whole. A
 * failure is kept, so later input fails too.
 */
#include "reply_reader.h"

namespace {

enum Status { kFirstStatus = 100, kLastStatus = 599, kNoContent = 204, kNotModified = 304 };

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

// The headers by which the reply is framed, decoded or redirected.
constexpr std::string_view kGoverningHeaders[] = {"content-length", "transfer-encoding", "content-encoding",
                                                  "location"};

std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char character) { return character == ' ' || character == '\t'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// `lowerCase` must already be lower case, as only `name` is folded: setting bit 0x20 turns 'L'
// (0x4C) into 'l' (0x6C) and leaves '-' (0x2D) as it is.
bool sameName(std::string_view name, std::string_view lowerCase)
{
    return name.size() == lowerCase.size()
           && std::equal(name.begin(), name.end(), lowerCase.begin(),
                         [](char first, char second) { return (first | 0x20) == second; });
}

// "HTTP/1.1 200 OK": a version, and a status of three digits from 100 to 599, then a space or nothing.
std::optional<int> statusOf(std::string_view line)
{
    constexpr std::string_view kProtocol = "HTTP/";
    if (!line.starts_with(kProtocol))
        return std::nullopt;
    line.remove_prefix(kProtocol.size());
    // Seven characters are the least that can be left, as in "1.1 200", which keeps the fixed
    // positions here and below in range.
    if (line.size() < 7 || !isDigit(line[0]) || line[1] != '.' || !isDigit(line[2]) || line[3] != ' ')
        return std::nullopt;
    line.remove_prefix(4);
    if (!std::all_of(line.begin(), line.begin() + 3, isDigit) || (line.size() > 3 && line[3] != ' '))
        return std::nullopt;
    const int status = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    if (status < kFirstStatus || status > kLastStatus)
        return std::nullopt;
    return status;
}

// Digits only, as is every item of a list that repeats one length; none for anything else, or for a length
// past 64 bits.
std::optional<qulonglong> lengthOf(std::string_view value)
{
    std::optional<qulonglong> length;
    // With <= an empty item after a last comma is still seen, so "5," is refused; "5, 5" gives 5
    // and "5, 6" none.
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string_view item = trimmed(value.substr(start, comma - start));
        // toULongLong() alone would accept a sign, as in "+5", so the digits are checked apart.
        const bool digits = !item.empty() && std::all_of(item.begin(), item.end(), isDigit);
        bool fits = false;
        const qulonglong number = QByteArray(item.data(), qsizetype(item.size())).toULongLong(&fits);
        if (!digits || !fits || (length && *length != number))
            return std::nullopt;
        length = number;
        start = comma + 1;
    }
    return length;
}

} // namespace

bool KReplyReader::readHeaderLine(std::string_view line)
{
    // Counted with the line end and over all responses and trailers, since beginResponse() does
    // not reset it; many short responses reach the bound too.
    m_headerBytes += qsizetype(line.size());
    if (m_failed || m_headerBytes > kMaxReplyBytes)
        return fail();
    if (line.ends_with('\n'))
        line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);

    if (m_inHeaders)
        return line.empty() ? endHeaders() : addHeader(line);
    // Outside the headers a status line opens a further response, as when 200 follows 100.
    if (line.starts_with("HTTP/"))
        return beginResponse(line);
    // Trailers after a chunked body say nothing that a script would read.
    return m_status != 0 || fail();
}

// Whatever an earlier response left is dropped, so that only the last one is reported;
// m_headerBytes and m_failed stay.
bool KReplyReader::beginResponse(std::string_view statusLine)
{
    const std::optional<int> status = statusOf(statusLine);
    if (!status)
        return fail();
    m_status = *status;
    m_inHeaders = true;
    m_headers.clear();
    m_places.clear();
    m_last = std::size_t(-1);
    m_lastGoverns = false;
    m_contentLength.reset();
    m_location.reset();
    m_contentEncoding.clear();
    m_decoder.reset();
    m_body.clear();
    return true;
}

// The line is never empty here, as readHeaderLine() sends an empty one to endHeaders(); front()
// relies on that.
bool KReplyReader::addHeader(std::string_view line)
{
    // A line that begins with a space continues the header before it, unless that header frames, codes or
    // redirects the reply: the client has read those from their first line alone.
    if (line.front() == ' ' || line.front() == '\t') {
        if (m_lastGoverns)
            return fail();
        // Before the first header m_last is the largest size_t, so a continued line there is
        // dropped.
        if (m_last < m_headers.size()) {
            const std::string_view more = trimmed(line);
            m_headers[m_last].value.append(u' ').append(QString::fromUtf8(more.data(), int(more.size())));
        }
        return true;
    }
    const std::size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    if (colon == std::string_view::npos || name.empty() || trimmed(name).size() != name.size())
        return true;
    const std::string_view value = trimmed(line.substr(colon + 1));

    m_lastGoverns = std::ranges::any_of(
        kGoverningHeaders, [name](std::string_view governing) { return sameName(name, governing); });
    if (sameName(name, "content-length")) {
        const std::optional<qulonglong> length = lengthOf(value);
        if (!length || (m_contentLength && *m_contentLength != *length))
            return fail();
        m_contentLength = length;
    } else if (sameName(name, "location")) {
        m_location = QByteArray(value.data(), qsizetype(value.size()));
    } else if (sameName(name, "content-encoding")) {
        if (!m_contentEncoding.isEmpty())
            m_contentEncoding += ',';
        m_contentEncoding += QByteArray(value.data(), qsizetype(value.size())).toLower();
    }

    // A header that comes again joins its values, as one with a list would have them.
    const QString text = QString::fromUtf8(value.data(), int(value.size()));
    const QString spelling = QString::fromLatin1(name.data(), int(name.size()));
    // "Vary: a" and then "vary: b" share the key "vary" and become one "Vary: a, b".
    const QString key = spelling.toLower();
    const auto found = m_places.constFind(key);
    if (found == m_places.cend()) {
        m_last = m_headers.size();
        m_places.insert(key, m_last);
        m_headers.push_back({spelling, text});
    } else {
        m_last = *found;
        // A cookie may hold a comma in its expiry date, so cookies are parted by a line feed.
        m_headers[m_last]
            .value.append(sameName(name, "set-cookie") ? QLatin1String("\n") : QLatin1String(", "))
            .append(text);
    }
    return true;
}

NetworkHeaders KReplyReader::headers() const
{
    NetworkHeaders map;
    for (const Header& header : m_headers)
        map.insert(header.name, header.value);
    return map;
}

bool KReplyReader::endHeaders()
{
    m_inHeaders = false;
    // A reply to HEAD, a 1xx, a 204 and a 304 have no body, though they may state the length or
    // coding of one; returning early keeps those from failing the reply.
    const bool hasBody =
        m_expectsBody && m_status >= 200 && m_status != kNoContent && m_status != kNotModified;
    if (!hasBody)
        return true;

    // Not negative, since readHeaderLine() has already refused more header bytes than the bound;
    // the unsigned comparison below needs that.
    const qsizetype room = kMaxReplyBytes - m_headerBytes;
    if (m_contentLength) {
        if (*m_contentLength > qulonglong(room))
            return fail();
        // With a coding to undo, the length counts coded bytes and says nothing of the decoded
        // size.
        if (!m_decodes || m_contentEncoding.isEmpty())
            m_body.reserve(qsizetype(*m_contentLength));
    }

    if (!m_decodes)
        return true;
    const QByteArray coding = m_contentEncoding.trimmed();
    // A list of codings, such as the "gzip,gzip" that two header lines make, matches none of these
    // and fails.
    if (coding == "gzip" || coding == "x-gzip")
        m_decoder = std::make_unique<KBodyDecoder>(KBodyDecoder::Coding::Gzip);
    else if (coding == "deflate")
        m_decoder = std::make_unique<KBodyDecoder>(KBodyDecoder::Coding::Deflate);
    else if (!coding.isEmpty() && coding != "identity")
        return fail();
    return true;
}

bool KReplyReader::readBody(const char* bytes, std::size_t size)
{
    if (m_failed || m_inHeaders || m_status == 0)
        return fail();
    const qsizetype room = kMaxReplyBytes - m_headerBytes;
    // The decoder gets the bound as well, as a small coded body can unfold into a huge one.
    if (m_decoder)
        return m_decoder->decode(bytes, size, m_body, room) || fail();
    if (qsizetype(size) > room - m_body.size())
        return fail();
    m_body.append(bytes, qsizetype(size));
    return true;
}

bool KReplyReader::finish()
{
    // A status below 200 means that nothing came, or only an interim response such as 100;
    // m_inHeaders means that the empty line is missing.
    if (m_failed || m_inHeaders || m_status < 200 || (m_decoder && !m_decoder->isWhole()))
        return fail();
    return true;
}
