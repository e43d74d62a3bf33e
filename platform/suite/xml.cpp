#include <suite/xml.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextCodec>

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
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8
constexpr std::string_view kBlank = " \t\r\n";
constexpr int kUtf8Mib = 106;
constexpr qsizetype kLongestDeclaration = 256;

std::string toUtf8(char32_t code)
{
    if (!QChar::requiresSurrogates(code))
        return QString(QChar(code)).toStdString();
    const QChar pair[] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
    return QString(pair, std::size(pair)).toStdString();
}

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(kBlank) == std::string_view::npos;
}

bool isUtf8(std::string_view bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForMib(kUtf8Mib)->toUnicode(bytes.data(), static_cast<int>(bytes.size()), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// TinyXML recurses once for each level, so the depth is measured first, and what lies deeper than any file
// needs is left out. That measure holds only if both readers take the same bytes for markup, and TinyXML lets
// a broken character, reference or declaration swallow what follows. So it gets a copy that has none of the
// last two, and reads it byte by byte. What is left out keeps its line breaks, so that lines stay where they
// were.
class Screen
{
public:
    explicit Screen(std::string_view input)
        : m_rest(input.substr(0, input.find('\0'))), m_cutAtNul(m_rest.size() < input.size())
    {
        if (m_rest.starts_with(kByteOrderMark))
            m_rest.remove_prefix(kByteOrderMark.size());
        m_output.reserve(m_rest.size());
        while (!m_rest.empty()) {
            if (!copyBlankText() && m_rest.front() != '<') {
                copyCharacters('<');
                m_previous = Previous::Text;
            }
            if (!m_rest.empty())
                copyMarkup();
        }
    }

    const std::string& output() const { return m_output; }
    bool cutAtNul() const { return m_cutAtNul; }
    bool leftOutDocumentType() const { return m_leftOutDocumentType; }
    bool leftOutDeepElements() const { return m_leftOutDeepElements; }
    bool alteredText() const { return m_alteredText; }

private:
    // What came last, for the white space that follows it.
    enum class Previous { Markup, Text, StartTag, Section, LoneSection };

    bool isSkipping() const { return m_depth > kMaxDepth; }

    void copyMarkup()
    {
        const Previous previous = std::exchange(m_previous, Previous::Markup);
        if (m_rest.starts_with("<!--")) {
            copyThrough("<!--");
            copyThrough("-->");
        } else if (m_rest.starts_with("<![CDATA[")) {
            const bool isLone = previous == Previous::StartTag && isLoneSection(m_rest);
            copyThrough("]]>");
            m_previous = isLone ? Previous::LoneSection : Previous::Section;
        } else if (m_rest.starts_with("<!DOCTYPE")) {
            leaveOutDocumentType();
        } else if (startsDeclaration()) {
            const std::string_view declaration = take(lengthThrough(">"));
            if (!isSkipping())
                m_output.append("<?xml");
            m_output.append(std::ranges::count(declaration, '\n'), '\n');
            if (!isSkipping())
                m_output.append("?>");
        } else if (m_rest.size() > 1 && startsName(m_rest[1])) {
            copyStartTag();
        } else {
            const bool skipped = isSkipping();
            if (m_rest.starts_with("</") && m_depth > 0)
                --m_depth;
            copyThrough(">", skipped);
        }
    }

    static bool isEnd(std::string_view rest) { return rest.starts_with("</"); }

    // TinyXML drops a text of nothing but white space, which a CDATA section keeps. Between two pieces of
    // markup such white space lays the document out. So does a line break and its indentation around a lone
    // CDATA section, as the printer writes the one in which a text of white space is stored. It is text when
    // references spell it, when it is the whole content of an element, or when it stands beside a CDATA
    // section that has other content beside it. Answers whether it copied the text that comes next, which it
    // does when that is white space.
    bool copyBlankText()
    {
        const std::string_view run = m_rest.substr(0, m_rest.find('<'));
        std::string blank;
        bool spelt = false;
        for (std::size_t at = 0; at < run.size();) {
            const std::size_t length = run[at] == '&' ? run.substr(at).find(';') + 1 : 1;
            const std::optional<char32_t> code = length > 1 ? codeOf(run.substr(at, length)) : run[at];
            if (length == 0 || !code || *code >= kFirstNonAscii
                || kBlank.find(static_cast<char>(*code)) == std::string_view::npos)
                return false;
            spelt |= length > 1;
            blank += static_cast<char>(*code);
            at += length;
        }
        if (run.empty())
            return false;
        const std::string_view next = m_rest.substr(run.size());
        const bool beforeSection = next.starts_with("<![CDATA[");
        const bool afterStartTag = m_previous == Previous::StartTag;
        const bool beforeLoneSection = afterStartTag && beforeSection && isLoneSection(next);
        const bool besideLoneSection = beforeLoneSection || m_previous == Previous::LoneSection;
        const bool isText = spelt || m_previous == Previous::Section || (afterStartTag && isEnd(next))
                            || (beforeSection && !beforeLoneSection) || (besideLoneSection && !isLayout(run));
        if (!isText || m_depth == 0 || isSkipping()) {
            copy(run.size());
            return true;
        }
        take(run.size());
        m_output.append("<![CDATA[").append(blank).append("]]>");
        m_previous = Previous::Section;
        return true;
    }

    // A line break and the indentation of what follows it, as the printer writes them.
    static bool isLayout(std::string_view run)
    {
        if (run.starts_with('\r'))
            run.remove_prefix(1);
        return run.starts_with('\n') && run.find_first_not_of(" \t", 1) == std::string_view::npos;
    }

    // Whether the CDATA section at the start of `rest` is followed by nothing but white space and an end tag.
    static bool isLoneSection(std::string_view rest)
    {
        const std::size_t end = rest.find("]]>");
        if (end == std::string_view::npos)
            return false;
        rest.remove_prefix(end + 3);
        const std::size_t text = rest.find_first_not_of(kBlank);
        return isEnd(text == std::string_view::npos ? std::string_view() : rest.substr(text));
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
        m_leftOutDocumentType |= !isSkipping();
    }

    bool startsDeclaration() const
    {
        const QLatin1String rest(m_rest.data(), static_cast<int>(m_rest.size()));
        return rest.startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive);
    }

    static bool startsName(unsigned char byte) { return byte >= 0x7F || byte == '_' || std::isalpha(byte); }

    // One that opens a level too deep is left out with all that it holds.
    void copyStartTag()
    {
        const std::size_t begin = m_output.size();
        const bool skipped = isSkipping();
        for (copy(m_rest.find_first_of("\"'>")); !m_rest.empty() && m_rest.front() != '>';
             copy(m_rest.find_first_of("\"'>"))) {
            const char quote = m_rest.front();
            copy(1);
            copyCharacters(quote);
            copy(1);
        }
        if (m_lastCopied != '/') {
            ++m_depth;
            m_previous = Previous::StartTag;
        }
        copy(1);
        if (isSkipping() && !skipped) {
            const auto lines =
                std::count(m_output.begin() + static_cast<std::ptrdiff_t>(begin), m_output.end(), '\n');
            m_output.resize(begin);
            m_output.append(static_cast<std::size_t>(lines), '\n');
            m_leftOutDeepElements = true;
        }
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
        if (code && QChar::isSurrogate(*code)) {
            take(reference.size());
            m_output += kReplacement;
            m_alteredText |= !isSkipping();
        } else if (code >= kFirstNonAscii) {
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

    void copy(std::size_t count, bool skipped)
    {
        const std::string_view taken = take(count);
        if (skipped)
            m_output.append(static_cast<std::size_t>(std::ranges::count(taken, '\n')), '\n');
        else
            m_output += taken;
        if (!taken.empty())
            m_lastCopied = taken.back();
    }
    void copy(std::size_t count) { copy(count, isSkipping()); }
    void copyThrough(std::string_view end, bool skipped) { copy(lengthThrough(end), skipped); }
    void copyThrough(std::string_view end) { copyThrough(end, isSkipping()); }

    std::string_view m_rest;
    bool m_cutAtNul;
    std::string m_output;
    int m_depth = 0;
    char m_lastCopied = '\0'; // also of what was left out
    Previous m_previous = Previous::Markup;
    bool m_leftOutDocumentType = false;
    bool m_leftOutDeepElements = false;
    bool m_alteredText = false;
};

// A declared encoding other than UTF-8 is read when Qt knows it and it leaves the declaration as it is, as
// every encoding that shares ASCII does. A document that holds nothing but ASCII reads alike in all of them.
struct Decoded
{
    QByteArray bytes;
    const QTextCodec* codec = nullptr;
    bool unread = false;
};

Decoded decode(const QByteArray& bytes)
{
    static const QRegularExpression declared(R"(^\s*<\?xml\s[^>]*?\bencoding\s*=\s*(["'])([^"'>]*)\1)",
                                             QRegularExpression::CaseInsensitiveOption);
    const bool ascii = std::ranges::all_of(
        bytes, [](char byte) { return static_cast<unsigned char>(byte) < kFirstNonAscii; });
    const QString start = QString::fromLatin1(bytes.left(kLongestDeclaration));
    const QRegularExpressionMatch match = declared.match(start);
    if (ascii || !match.hasMatch())
        return {bytes};
    QTextCodec* const codec = QTextCodec::codecForName(match.captured(2).trimmed().toLatin1());
    if (codec && codec->mibEnum() == kUtf8Mib)
        return {bytes};
    if (!codec || bytes.startsWith(kByteOrderMark.data()))
        return {bytes, nullptr, true};

    QTextCodec::ConverterState state;
    const QString text = codec->toUnicode(bytes.constData(), static_cast<int>(bytes.size()), &state);
    if (!text.startsWith(match.captured(0)))
        return {bytes, nullptr, true};
    return {text.toUtf8(), codec, state.invalidChars > 0};
}

// Whether a text below the node is not UTF-8.
bool holdsBrokenText(const TiXmlNode& parent)
{
    for (const TiXmlNode* child = parent.FirstChild(); child; child = child->NextSibling()) {
        if ((child->ToText() && !isUtf8(child->ValueStr())) || holdsBrokenText(*child))
            return true;
    }
    return false;
}

Omissions* recordOf(const TiXmlNode& node)
{
    const TiXmlDocument* const document = node.GetDocument();
    return document ? static_cast<Omissions*>(const_cast<void*>(document->GetUserData())) : nullptr;
}

// Markup that holds no text, as XML has it.
bool isMarkup(const TiXmlNode& node)
{
    if (node.ToComment() || node.ToDeclaration())
        return true;
    const std::string& value = node.ValueStr();
    return node.ToUnknown() && value.size() > 1 && value.front() == '?' && value.back() == '?';
}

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

std::optional<Error> Parse(const QByteArray& stored, TiXmlDocument& document, Omissions* omissions)
{
    const Decoded decoded = decode(stored);
    const QByteArray& bytes = decoded.bytes;
    const Screen screen({bytes.constData(), static_cast<std::size_t>(bytes.size())});

    const auto restore = qScopeGuard(
        [condensed = TiXmlBase::IsWhiteSpaceCondensed()] { TiXmlBase::SetCondenseWhiteSpace(condensed); });
    TiXmlBase::SetCondenseWhiteSpace(false);
    // TinyXML stops without an error at top-level text, and leaves the rest.
    const char* const end = document.Parse(screen.output().c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (omissions) {
        omissions->documentType = screen.leftOutDocumentType();
        omissions->unread = !document.Error() && (screen.cutAtNul() || (end && *end));
        omissions->tooDeep = screen.leftOutDeepElements();
        omissions->textAltered = decoded.unread || screen.alteredText() || holdsBrokenText(document);
        omissions->encoding = decoded.codec;
        document.SetUserData(omissions);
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

void NoteTextAltered(const TiXmlNode& node)
{
    if (Omissions* const record = recordOf(node))
        record->textAltered = true;
}

void NoteLeftOut(const TiXmlNode& node)
{
    if (Omissions* const record = recordOf(node))
        record->leftOut = true;
}

std::vector<const TiXmlElement*> ChildElements(const TiXmlElement& parent, Content read)
{
    std::vector<const TiXmlElement*> children;
    for (const TiXmlNode* child = parent.FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* const element = child->ToElement())
            children.push_back(element);
        else if (!child->ToText() && !isMarkup(*child))
            NoteLeftOut(*child);
        // White space between elements lays them out.
        else if (child->ToText() && read == Content::Elements && !isBlank(child->ValueStr()))
            NoteTextAltered(*child);
    }
    return children;
}

void ExpectNoContent(const TiXmlElement& element)
{
    if (!ChildElements(element).empty())
        NoteLeftOut(element);
}

const TiXmlElement* OnlyChild(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* const first = parent.FirstChildElement(name);
    if (first && first->NextSiblingElement(name))
        NoteTextAltered(*first->NextSiblingElement(name));
    return first;
}

QByteArray AttributeBytes(const TiXmlElement& element, const char* name)
{
    const std::string* const value = element.Attribute(std::string(name));
    if (!value)
        return {};
    const Omissions* const record = recordOf(element);
    return record && record->encoding ? record->encoding->fromUnicode(QString::fromStdString(*value))
                                      : QByteArray::fromStdString(*value);
}

QString Attribute(const TiXmlElement& element, const char* name)
{
    const std::string* const value = element.Attribute(std::string(name));
    if (!value)
        return {};
    if (!isUtf8(*value))
        NoteTextAltered(element);
    return fromUtf8(*value);
}

int IntAttribute(const TiXmlElement& element, const char* name)
{
    return AttributeBytes(element, name).toInt();
}

bool BoolAttribute(const TiXmlElement& element, const char* name)
{
    return AttributeBytes(element, name) == "true";
}

// TinyXML drops white space that stands alone between two nodes, or between a node and the element's start or
// end. Beside a text it is part of that text; beside markup, or between two CDATA sections, it may have been
// dropped. Around a CDATA section at either end it is taken to lay the document out, as it does around the
// one in which a text of white space is stored.
std::optional<QString> Text(const TiXmlElement* element, Content read)
{
    if (!element)
        return std::nullopt;
    std::string joined;
    bool found = false;
    bool altered = false;
    const auto isPlainText = [](const TiXmlNode* node) {
        return node && node->ToText() && !node->ToText()->CDATA();
    };
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlText* const text = child->ToText()) {
            joined += text->ValueStr();
            found = true;
        } else if (child->ToElement()) {
            altered |= read == Content::Text;
            continue;
        } else if (!isMarkup(*child)) {
            altered = true;
        }
        if (read == Content::Text && !isPlainText(child)) {
            const TiXmlNode* const previous = child->PreviousSibling();
            const bool isEnd = !previous || !child->NextSibling();
            altered |= (isEnd && !child->ToText()) || (previous && !isPlainText(previous));
        }
    }
    if (altered)
        NoteTextAltered(*element);
    if (!found)
        return std::nullopt;
    return fromUtf8(joined);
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
