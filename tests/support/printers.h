/*
 * Overloads that streams and GoogleTest pick up for Qt's text types; PrintTo adds quotes, which
 * make empty texts and outer spaces visible.
 */
#pragma once

// Lets a failing expectation show texts as text.

#include <QString>

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

inline QString printable(QStringView text)
{
    return text.toString();
}
