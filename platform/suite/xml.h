#pragma once

// Reading and writing the suite's XML files with TinyXML, around its weak spots.

#include <com/export.h>

#include <QByteArray>
#include <QString>

#include <tinyxml.h>

#include <optional>
#include <vector>

namespace vrx::xml {

// No file of the suite nests its elements deeper.
inline constexpr int kMaxDepth = 256;

struct Error
{
    int line = 0; // from 1; 0 when it is not known
    QString text;
};

// What a reading left out without an error.
struct Omissions
{
    bool documentType = false; // a document type declaration: none of its entities is expanded
    bool unread = false;       // what follows the top-level nodes that could be read, such as text
};

// Reads UTF-8 and keeps white space. After an error `document` holds what came before it; one that is nested
// deeper than any file needs stays empty.
ZODAR_API std::optional<Error> Parse(const QByteArray& bytes, TiXmlDocument& document,
                                     Omissions* omissions = nullptr);

// Gives an empty document its declaration and its root element.
ZODAR_API TiXmlElement& Begin(TiXmlDocument& document, const char* rootName);
// Nothing when a text was given to the document that it cannot hold.
ZODAR_API std::optional<QByteArray> Print(const TiXmlDocument& document);

ZODAR_API std::vector<const TiXmlElement*> ChildElements(const TiXmlElement& parent);
// Empty, and 0, for an attribute that is missing.
ZODAR_API QByteArray AttributeBytes(const TiXmlElement& element, const char* name);
ZODAR_API QString Attribute(const TiXmlElement& element, const char* name);
ZODAR_API int IntAttribute(const TiXmlElement& element, const char* name);
ZODAR_API bool BoolAttribute(const TiXmlElement& element, const char* name);
// The value of the first child; nothing without one, or without the element.
ZODAR_API std::optional<QString> Text(const TiXmlElement* element);

// Whether UTF-8 can hold every character of the text: it holds no lone surrogate.
ZODAR_API bool CanHold(QStringView text);

// The parent, or the element, belongs to a document. A text that UTF-8 cannot hold marks that document, so
// that Print() refuses it.
ZODAR_API TiXmlElement& AppendElement(TiXmlNode& parent, const char* name);
ZODAR_API void AppendTextElement(TiXmlNode& parent, const char* name, const QString& text);
ZODAR_API void SetAttribute(TiXmlElement& element, const char* name, const QString& value);
ZODAR_API void SetBoolAttribute(TiXmlElement& element, const char* name, bool value);

} // namespace vrx::xml
