#pragma once

// Reading and writing the suite's XML files with TinyXML, around its weak spots.

#include <com/export.h>

#include <QByteArray>
#include <QString>

#include <tinyxml.h>

#include <optional>
#include <vector>

class QTextCodec;

namespace vrx::xml {

// No file of the suite nests its elements deeper.
inline constexpr int kMaxDepth = 256;

struct Error
{
    int line = 0; // from 1; 0 when it is not known
    QString text;
};

// What a reading left out, or could not read as it is stored, without an error. Parse() fills it in, and the
// readers below add to it as they take texts and elements out of the document, so the record must outlive
// the reading.
struct Omissions
{
    bool documentType = false; // a document type declaration: none of its entities is expanded
    bool unread = false;       // what follows the top-level nodes that could be read, such as text
    bool tooDeep = false;      // elements nested deeper than any file needs: they were left out, and what
                               // follows them was read
    bool textAltered = false;  // a text differs from what is stored: it stands among elements, or a second
                               // one is stored where one is read; it holds bytes that are not UTF-8, a
                               // reference to no character, an element, or markup beside which white space
                               // may have been dropped; or the document declares an encoding that is not read
    bool leftOut = false;      // something else that the readers skip: markup that is not XML, an element
                               // that they do not know, or a second one where one is read
    const QTextCodec* encoding = nullptr; // the declared one that was read, when it is not UTF-8
};

// Reads UTF-8, or an encoding that the declaration names and Qt knows, and keeps white space. After an error
// `document` holds what came before it. Elements nested deeper than any file needs are left out.
ZODAR_API std::optional<Error> Parse(const QByteArray& bytes, TiXmlDocument& document,
                                     Omissions* omissions = nullptr);
// Marks the reading of the node's document, when it has a record.
ZODAR_API void NoteTextAltered(const TiXmlNode& node);
ZODAR_API void NoteLeftOut(const TiXmlNode& node);

// Gives an empty document its declaration and its root element.
ZODAR_API TiXmlElement& Begin(TiXmlDocument& document, const char* rootName);
// Nothing when a text was given to the document that it cannot hold.
ZODAR_API std::optional<QByteArray> Print(const TiXmlDocument& document);

// What the readers take of an element's content: its elements, or its text, or both.
enum class Content { Elements, Text, Both };

// Text among them, unless it is read too, is left out, and counts as altered.
ZODAR_API std::vector<const TiXmlElement*> ChildElements(const TiXmlElement& parent,
                                                         Content read = Content::Elements);
// Of an element whose attributes are all that is read: what it holds is left out.
ZODAR_API void ExpectNoContent(const TiXmlElement& element);
// The first child element of that name, which holds a text; a second one alters it.
ZODAR_API const TiXmlElement* OnlyChild(const TiXmlElement& parent, const char* name);
// Empty, and 0, for an attribute that is missing. The bytes are those stored, in the declared encoding.
ZODAR_API QByteArray AttributeBytes(const TiXmlElement& element, const char* name);
ZODAR_API QString Attribute(const TiXmlElement& element, const char* name);
ZODAR_API int IntAttribute(const TiXmlElement& element, const char* name);
ZODAR_API bool BoolAttribute(const TiXmlElement& element, const char* name);
// The pieces of text and CDATA of the element, joined; comments and processing instructions are markup
// between them. Nothing without a piece, or without the element. Unless `read` says that its elements are
// read too, an element in the text is left out, and alters it.
ZODAR_API std::optional<QString> Text(const TiXmlElement* element, Content read = Content::Text);

// Whether UTF-8 can hold every character of the text: it holds no lone surrogate.
ZODAR_API bool CanHold(QStringView text);

// The parent, or the element, belongs to a document. A text that UTF-8 cannot hold marks that document, so
// that Print() refuses it.
ZODAR_API TiXmlElement& AppendElement(TiXmlNode& parent, const char* name);
ZODAR_API void AppendTextElement(TiXmlNode& parent, const char* name, const QString& text);
ZODAR_API void SetAttribute(TiXmlElement& element, const char* name, const QString& value);
ZODAR_API void SetBoolAttribute(TiXmlElement& element, const char* name, bool value);

} // namespace vrx::xml
