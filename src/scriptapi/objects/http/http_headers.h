#pragma once

#include <zodar/network.h>

#include <optional>
#include <vector>

// Whether the text can stand as a method or as a header's name.
bool IsHttpToken(QStringView text);
// False for a text that would end its header line.
bool IsHttpHeaderValue(QStringView text);

// Headers in the order they came. Names are compared without regard to case.
class KHttpHeaders
{
public:
    std::optional<QString> value(QStringView name) const;
    // One "name: value" line each, with no line end after the last.
    QString toText() const;
    NetworkHeaders toMap() const;

    void clear() { m_headers.clear(); }
    // A name that is there already has the value appended to its own.
    void combine(QStringView name, QStringView value);
    // Appends a reply's headers, except its cookies.
    void receive(const NetworkHeaders& headers);
    // Makes the Content-Type say that the body is UTF-8.
    void declareUtf8();

private:
    struct Header
    {
        QString name;
        QString value;
    };

    std::vector<Header> m_headers;
};

// A body as text: by the Content-Type's charset, else by what HTML says of itself, else by a byte order mark,
// else as UTF-8.
QString DecodeHttpBody(const QByteArray& body, const KHttpHeaders& headers);
