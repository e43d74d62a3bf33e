#include <suite/xml.h>

#include <QScopeGuard>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

namespace vrx::xml {
namespace {

constexpr char32_t kFirstNonAscii = 0x80;
constexpr std::size_t kLongestReference = 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNamedReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};

std::string toUtf8(char32_t code)
{
    if (!QChar::requiresSurrogates(code))
        return QString(QChar(code)).toStdString();
    const QChar pair[] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
    return QString(pair, std::size(pair)).toStdString();
}

// TinyXML recurses once for each level, so the depth is measured first. That measure holds only if both
// readers take the same bytes for markup, and TinyXML lets a broken character, reference or declaration
// swallow what follows. So it gets a copy that has none of the last two, and reads it byte by byte.
class Screen
{
public:
    explicit Screen(std::string_view input)
        : m_rest(input.substr(0, input.find('\0'))), m_cutAtNul(m_rest.size() < input.size())
    {
        if (m_rest.starts_with(kByteOrderMark))
            m_rest.remove_prefix(kByteOrderMark.size());
        m_output.reserve(m_rest.size());
        while (!m_rest.empty() && !isTooDeep()) {
            copyCharacters('<');
            if (!m_rest.empty())
                copyMarkup();
        }
    }

    bool isTooDeep() const { return m_depth > kMaxDepth; }
    const std::string& output() const { return m_output; }
    bool cutAtNul() const { return m_cutAtNul; }
    bool leftOutDocumentType() const { return m_leftOutDocumentType; }

private:
    void copyMarkup()
    {
        if (m_rest.starts_with("<!--")) {
            copyThrough("<!--");
            copyThrough("-->");
        } else if (m_rest.starts_with("<![CDATA[")) {
            copyThrough("]]>");
        } else if (m_rest.starts_with("<!DOCTYPE")) {
            leaveOutDocumentType();
        } else if (startsDeclaration()) {
            const std::string_view declaration = take(lengthThrough(">"));
            m_output.append("<?xml").append(std::ranges::count(declaration, '\n'), '\n').append("?>");
        } else if (m_rest.size() > 1 && startsName(m_rest[1])) {
            copyStartTag();
        } else {
            if (m_rest.starts_with("</") && m_depth > 0)
                --m_depth;
            copyThrough(">");
        }
    }

    // TinyXML would end it at the first ">" of its internal subset, and take the rest for text. Its entities
    // are never expanded: a reference to one stays text.
    void leaveOutDocumentType()
    {
        // The last byte of `end` that follows `from`, or the last of all.
        const auto lastOf = [&](std::string_view end, std::size_t from) {
            const std::size_t found = m_rest.find(end, from);
            return found == std::string_view::npos ? m_rest.size() - 1 : found + end.size() - 1;
        };
        std::size_t end = 0;
        for (int subsets = 0; end < m_rest.size() && (m_rest[end] != '>' || subsets > 0); ++end) {
            const char byte = m_rest[end];
            if (byte == '"' || byte == '\'') {
                end = lastOf(std::string_view(&byte, 1), end + 1);
            } else if (m_rest.substr(end).starts_with("<!--")) {
                end = lastOf("-->", end + 4);
            } else if (byte == '[') {
                ++subsets;
            } else if (byte == ']') {
                --subsets;
            }
        }
        const std::string_view declaration = take(end + 1);
        m_output.append(std::ranges::count(declaration, '\n'), '\n');
        m_leftOutDocumentType = true;
    }

    bool startsDeclaration() const
    {
        const QLatin1String rest(m_rest.data(), static_cast<int>(m_rest.size()));
        return rest.startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive);
    }

    static bool startsName(unsigned char byte) { return byte >= 0x7F || byte == '_' || std::isalpha(byte); }

    void copyStartTag()
    {
        for (copy(m_rest.find_first_of("\"'>")); !m_rest.empty() && m_rest.front() != '>';
             copy(m_rest.find_first_of("\"'>"))) {
            const char quote = m_rest.front();
            copy(1);
            copyCharacters(quote);
            copy(1);
        }
        if (m_output.back() != '/')
            ++m_depth;
        copy(1);
    }

    void copyCharacters(char end)
    {
        const char stops[] = {end, '&', '\0'};
        for (copy(m_rest.find_first_of(stops)); m_rest.starts_with('&'); copy(m_rest.find_first_of(stops)))
            copyReference();
    }

    // An ampersand that begins no reference stands for itself.
    void copyReference()
    {
        const std::string_view reference =
            m_rest.substr(0, m_rest.substr(0, kLongestReference).find(';') + 1);
        const std::optional<char32_t> code = codeOf(reference);
        if (code >= kFirstNonAscii) {
            take(reference.size());
            m_output += toUtf8(*code);
        } else if (code || std::ranges::count(kNamedReferences, reference) > 0) {
            copy(reference.size());
        } else {
            take(1);
            m_output += "&amp;";
        }
    }

    static std::optional<char32_t> codeOf(std::string_view reference)
    {
        if (!reference.starts_with("&#"))
            return std::nullopt;
        const bool isHex = reference.starts_with("&#x");
        const char* const semicolon = &reference.back();
        std::uint32_t code = 0;
        const auto [end, error] =
            std::from_chars(reference.data() + (isHex ? 3 : 2), semicolon, code, isHex ? 16 : 10);
        if (error != std::errc() || end != semicolon || code > QChar::LastValidCodePoint)
            return std::nullopt;
        return code;
    }

    std::size_t lengthThrough(std::string_view end) const
    {
        return std::min(m_rest.find(end), m_rest.size()) + end.size();
    }

    std::string_view take(std::size_t count)
    {
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    void copy(std::size_t count) { m_output += take(count); }
    void copyThrough(std::string_view end) { copy(lengthThrough(end)); }

    std::string_view m_rest;
    bool m_cutAtNul;
    std::string m_output;
    int m_depth = 0;
    bool m_leftOutDocumentType = false;
};

// QString::fromUtf8() takes a leading byte order mark for a mark of the encoding, and drops it.
QString fromUtf8(std::string_view bytes)
{
    qsizetype marks = 0;
    for (; bytes.starts_with(kByteOrderMark); ++marks)
        bytes.remove_prefix(kByteOrderMark.size());
    return QString(marks, QChar(QChar::ByteOrderMark))
           + QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The "?" that stands for a character that UTF-8 cannot hold must not pass for it.
std::string utf8Of(TiXmlNode& node, const QString& text)
{
    if (!CanHold(text)) {
        if (TiXmlDocument* const document = node.GetDocument())
            document->SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UTF8);
    }
    return text.toStdString();
}

// TinyXML's own printing, but for the content of an element that mixes text with other nodes: TinyXML would
// indent that too, and so add white space to its texts at each save.
class Printer : public TiXmlVisitor
{
public:
    const std::string& text() const { return m_text; }

    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* attribute) override
    {
        indent();
        m_text.append("<").append(element.ValueStr());
        for (; attribute; attribute = attribute->Next()) {
            m_text += ' ';
            attribute->Print(nullptr, 0, &m_text);
        }
        if (!element.FirstChild()) {
            m_text += " />";
            lineBreak();
        } else {
            m_text += '>';
            if (m_verbatimDepth < 0 && holdsTextAmongOthers(element))
                m_verbatimDepth = m_depth;
            if (isSimpleText(element))
                m_simpleText = true;
            else
                lineBreak();
        }
        ++m_depth;
        return true;
    }

    bool VisitExit(const TiXmlElement& element) override
    {
        --m_depth;
        if (!element.FirstChild())
            return true;
        if (!std::exchange(m_simpleText, false))
            indent();
        m_text.append("</").append(element.ValueStr()).append(">");
        if (m_verbatimDepth == m_depth)
            m_verbatimDepth = -1;
        lineBreak();
        return true;
    }

    bool Visit(const TiXmlText& text) override
    {
        if (text.CDATA()) {
            indent();
            m_text.append("<![CDATA[").append(text.ValueStr()).append("]]>");
            lineBreak();
        } else {
            if (!m_simpleText)
                indent();
            TiXmlBase::EncodeString(text.ValueStr(), &m_text);
            if (!m_simpleText)
                lineBreak();
        }
        return true;
    }

    bool Visit(const TiXmlDeclaration& declaration) override
    {
        indent();
        declaration.Print(nullptr, 0, &m_text);
        lineBreak();
        return true;
    }

    bool Visit(const TiXmlComment& comment) override
    {
        indent();
        m_text.append("<!--").append(comment.ValueStr()).append("-->");
        lineBreak();
        return true;
    }

    bool Visit(const TiXmlUnknown& unknown) override
    {
        indent();
        m_text.append("<").append(unknown.ValueStr()).append(">");
        lineBreak();
        return true;
    }

private:
    static bool isSimpleText(const TiXmlElement& element)
    {
        const TiXmlText* const text = element.FirstChild()->ToText();
        return text && element.LastChild() == element.FirstChild() && !text->CDATA();
    }

    static bool holdsTextAmongOthers(const TiXmlElement& element)
    {
        if (element.FirstChild() == element.LastChild())
            return false;
        for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
            if (child->ToText())
                return true;
        }
        return false;
    }

    bool isVerbatim() const { return m_verbatimDepth >= 0; }
    void indent()
    {
        if (!isVerbatim())
            m_text.append(static_cast<std::size_t>(m_depth) * kIndent.size(), ' ');
    }
    void lineBreak()
    {
        if (!isVerbatim())
            m_text += '\n';
    }

    static constexpr std::string_view kIndent = "    ";
    std::string m_text;
    int m_depth = 0;
    int m_verbatimDepth = -1; // of the element whose content is printed as it is
    bool m_simpleText = false;
};

template <class Node, class... Arguments>
Node& append(TiXmlNode& parent, Arguments&&... arguments)
{
    auto node = std::make_unique<Node>(std::forward<Arguments>(arguments)...);
    return static_cast<Node&>(*parent.LinkEndChild(node.release()));
}

} // namespace

std::optional<Error> Parse(const QByteArray& bytes, TiXmlDocument& document, Omissions* omissions)
{
    const Screen screen({bytes.constData(), static_cast<std::size_t>(bytes.size())});
    if (screen.isTooDeep()) {
        return Error{static_cast<int>(std::ranges::count(screen.output(), '\n')) + 1,
                     QStringLiteral("Elements are nested too deeply.")};
    }

    const auto restore = qScopeGuard(
        [condensed = TiXmlBase::IsWhiteSpaceCondensed()] { TiXmlBase::SetCondenseWhiteSpace(condensed); });
    TiXmlBase::SetCondenseWhiteSpace(false);
    // TinyXML stops without an error at top-level text, and leaves the rest.
    const char* const end = document.Parse(screen.output().c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (omissions) {
        omissions->documentType = screen.leftOutDocumentType();
        omissions->unread = !document.Error() && (screen.cutAtNul() || (end && *end));
    }
    if (document.Error())
        return Error{document.ErrorRow(), QString::fromUtf8(document.ErrorDesc())};
    return std::nullopt;
}

TiXmlElement& Begin(TiXmlDocument& document, const char* rootName)
{
    append<TiXmlDeclaration>(document, "1.0", "UTF-8", "");
    return AppendElement(document, rootName);
}

std::optional<QByteArray> Print(const TiXmlDocument& document)
{
    if (document.Error())
        return std::nullopt;
    Printer printer;
    document.Accept(&printer);
    return QByteArray::fromStdString(printer.text());
}

std::vector<const TiXmlElement*> ChildElements(const TiXmlElement& parent)
{
    std::vector<const TiXmlElement*> children;
    for (const TiXmlElement* child = parent.FirstChildElement(); child; child = child->NextSiblingElement())
        children.push_back(child);
    return children;
}

QByteArray AttributeBytes(const TiXmlElement& element, const char* name)
{
    const std::string* const value = element.Attribute(std::string(name));
    return value ? QByteArray::fromStdString(*value) : QByteArray();
}

QString Attribute(const TiXmlElement& element, const char* name)
{
    const std::string* const value = element.Attribute(std::string(name));
    return value ? fromUtf8(*value) : QString();
}

int IntAttribute(const TiXmlElement& element, const char* name)
{
    return AttributeBytes(element, name).toInt();
}

bool BoolAttribute(const TiXmlElement& element, const char* name)
{
    return AttributeBytes(element, name) == "true";
}

std::optional<QString> Text(const TiXmlElement* element)
{
    if (!element || !element->FirstChild())
        return std::nullopt;
    return fromUtf8(element->FirstChild()->ValueStr());
}

bool CanHold(QStringView text)
{
    return text.isValidUtf16();
}

TiXmlElement& AppendElement(TiXmlNode& parent, const char* name)
{
    return append<TiXmlElement>(parent, name);
}

void AppendTextElement(TiXmlNode& parent, const char* name, const QString& text)
{
    // TinyXML drops a text of nothing but white space when it reads, unless that is a CDATA section.
    const bool isBlank = !text.isEmpty() && QStringView(text).trimmed().isEmpty();
    TiXmlElement& element = AppendElement(parent, name);
    append<TiXmlText>(element, utf8Of(element, text)).SetCDATA(isBlank);
}

void SetAttribute(TiXmlElement& element, const char* name, const QString& value)
{
    element.SetAttribute(std::string(name), utf8Of(element, value));
}

void SetBoolAttribute(TiXmlElement& element, const char* name, bool value)
{
    element.SetAttribute(name, value ? "true" : "false");
}

} // namespace vrx::xml
