#include "console.h"

#include <suite/terminal_text.h>

#include <QTextBoundaryFinder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cwchar>

#include <unistd.h>

namespace {

// Flushed at once: a macro may start programs that write here too, or end in a native crash.
void write(std::FILE* stream, QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
    std::fflush(stream);
}

QString styled(const QString& text, const char* attributes)
{
    static const bool colour = vrx::ShowsStyles(STDERR_FILENO);
    return colour ? QStringLiteral("\33[%1m%2\33[0m").arg(QLatin1String(attributes), text) : text;
}

bool interrupted = false;
// An answer is a line that a person types. Input that goes on past this, such as /dev/zero, is read no
// further: from then on nobody answers, as at the end of input.
constexpr qsizetype kLongestAnswer = qsizetype(1) << 20;
bool overlong = false;
// Set by a signal handler, on any thread.
std::atomic<bool> stopped = false;

// What the terminal shows of one character: two columns for a wide one, none for a combining mark. Counted by
// the tables of the C library's UTF-8 locale, whatever the process's own locale is.
int columnsOf(char32_t character)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (!utf8)
        return 1;
    const locale_t previous = uselocale(utf8);
    const int columns = wcwidth(static_cast<wchar_t>(character));
    uselocale(previous);
    return std::max(columns, 0);
}

// Blanks as wide as the text shows on a terminal, with its tabs kept.
QString indentUnder(const QString& text)
{
    QString indent;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = graphemes.toNextBoundary();
        const QStringView grapheme = QStringView(text).mid(start, end - start);
        // A tab goes as far as the terminal's tab stops.
        if (grapheme == u"\t")
            indent += u'\t';
        else
            indent += QString(columnsOf(grapheme.toUcs4().value(0)), u' ');
        start = end;
    }
    return indent;
}

constexpr const char* kBold = "1";
constexpr const char* kRed = "1;31";
constexpr const char* kGreen = "1;32";

} // namespace

void PrintLine(QStringView text)
{
    write(stdout, QString(text.toString() + u'\n'));
}

void Say(QStringView text)
{
    write(stderr, QString(text.toString() + u'\n'));
}

void PrintError(const QString& place, const QString& text)
{
    write(stderr, QString(styled(vrx::Printable(place) + u':', kBold) + u' ' + styled("error:", kRed) + u' '
                          + vrx::Printable(text) + u'\n'));
}

void PrintError(const QString& text)
{
    PrintError(QStringLiteral("zodar"), text);
}

void PrintSourceLine(const QString& line, int column)
{
    const QString shown = vrx::Printable(line);
    const QString before =
        vrx::Printable(QStringView(line).left(std::clamp<qsizetype>(column, 0, line.size())));
    write(stderr, QString(shown + u'\n' + indentUnder(before) + styled("^", kGreen) + u'\n'));
}

std::optional<QString> Ask(const QString& prompt)
{
    if (InputWasInterrupted() || overlong)
        return std::nullopt;
    write(stderr, prompt);

    QByteArray line;
    int byte = 0;
    while (line.size() <= kLongestAnswer && (byte = std::getchar()) != EOF && byte != '\n')
        line.append(static_cast<char>(byte));
    interrupted = byte == EOF && std::ferror(stdin) && errno == EINTR;
    if (line.size() > kLongestAnswer) {
        overlong = true;
        write(stderr, u"\n");
        PrintError(
            QStringLiteral("an answer is longer than %1 MiB, and is not taken").arg(kLongestAnswer >> 20));
        return std::nullopt;
    }
    // Only a terminal echoes the line break.
    if (!prompt.isEmpty() && (byte == EOF || !InputIsTerminal()))
        write(stderr, u"\n");

    if (byte == EOF && (line.isEmpty() || InputWasInterrupted()))
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    // Whole, zero bytes too: QString::fromUtf8 of a QByteArray would stop at the first.
    return QString::fromUtf8(line.constData(), line.size());
}

bool InputIsTerminal()
{
    return isatty(STDIN_FILENO);
}

bool InputWasInterrupted()
{
    return interrupted || stopped;
}

void StopInput()
{
    stopped = true;
}
