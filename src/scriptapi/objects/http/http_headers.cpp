#include "scriptapi/objects/http/http_headers.h"

#include <QTextCodec>

namespace {

constexpr QStringView kContentType = u"Content-Type";
const QLatin1String kCharset("charset=");

bool sameName(QStringView first, QStringView second)
{
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

// Null when there is none.
auto* findHeader(auto& headers, QStringView name)
{
    const auto found =
        std::ranges::find_if(headers, [name](auto& header) { return sameName(header.name, name); });
    return found == headers.end() ? nullptr : &*found;
}

struct Span
{
    int start;
    int length;
};

// Where a Content-Type has the name of its charset.
std::optional<Span> findCharset(const QString& contentType, Qt::CaseSensitivity sensitivity)
{
    const int parameter = contentType.indexOf(kCharset, 0, sensitivity);
    if (parameter < 0)
        return std::nullopt;
    const int start = parameter + kCharset.size();
    const int end = contentType.indexOf(u';', start);
    return Span{start, (end < 0 ? contentType.size() : end) - start};
}

} // namespace

bool IsHttpToken(QStringView text)
{
    constexpr QStringView kMarks = u"!#$%&'*+-.^_`|~";
    return !text.isEmpty() && std::ranges::all_of(text, [kMarks](QChar unit) {
        return (unit <= u'z' && unit.isLetterOrNumber()) || kMarks.contains(unit);
    });
}

bool IsHttpHeaderValue(QStringView text)
{
    return std::ranges::none_of(text,
                                [](QChar unit) { return unit == u'\r' || unit == u'\n' || unit.isNull(); });
}

std::optional<QString> KHttpHeaders::value(QStringView name) const
{
    const Header* const header = findHeader(m_headers, name);
    return header ? std::optional(header->value) : std::nullopt;
}

QString KHttpHeaders::toText() const
{
    QStringList lines;
    for (const Header& header : m_headers)
        lines += header.name + ": " + header.value;
    return lines.join("\r\n");
}

NetworkHeaders KHttpHeaders::toMap() const
{
    NetworkHeaders map;
    for (const Header& header : m_headers)
        map.insert(header.name, header.value);
    return map;
}

void KHttpHeaders::combine(QStringView name, QStringView value)
{
    if (Header* const header = findHeader(m_headers, name))
        header->value.append(u',').append(value);
    else
        m_headers.push_back({name.toString(), value.toString()});
}

void KHttpHeaders::receive(const NetworkHeaders& headers)
{
    for (auto header = headers.begin(); header != headers.end(); ++header) {
        if (!sameName(header.key(), u"Set-Cookie") && !sameName(header.key(), u"Set-Cookie2"))
            m_headers.push_back({header.key(), header->toString()});
    }
}

void KHttpHeaders::declareUtf8()
{
    Header* const header = findHeader(m_headers, kContentType);
    if (!header)
        combine(kContentType, u"text/plain;charset=UTF-8");
    else if (const std::optional<Span> charset = findCharset(header->value, Qt::CaseSensitive))
        header->value.replace(charset->start, charset->length, "UTF-8");
    else
        header->value += header->value.isEmpty() ? "charset=UTF-8" : ";charset=UTF-8";
}

QString DecodeHttpBody(const QByteArray& body, const KHttpHeaders& headers)
{
    const QString contentType = headers.value(kContentType).value_or(QString());

    const QTextCodec* codec = nullptr;
    if (const std::optional<Span> charset = findCharset(contentType, Qt::CaseInsensitive))
        codec = QTextCodec::codecForName(contentType.mid(charset->start, charset->length).toLatin1());
    if (!codec && contentType.section(u';', 0, 0) == "text/html")
        codec = QTextCodec::codecForHtml(body, nullptr);
    if (!codec)
        codec = QTextCodec::codecForUtfText(body, QTextCodec::codecForName("UTF-8"));
    return codec->toUnicode(body);
}
