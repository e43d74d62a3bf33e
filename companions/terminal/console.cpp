#include "console.h"

#include <cerrno>
#include <cstdio>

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
    static const bool colour =
        isatty(STDERR_FILENO) && qEnvironmentVariableIsEmpty("NO_COLOR") && qgetenv("TERM") != "dumb";
    return colour ? QStringLiteral("\33[%1m%2\33[0m").arg(QLatin1String(attributes), text) : text;
}

bool interrupted = false;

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
    write(stderr, QString(styled(place + u':', kBold) + u' ' + styled("error:", kRed) + u' ' + text + u'\n'));
}

void PrintError(const QString& text)
{
    PrintError(QStringLiteral("zodar"), text);
}

void PrintSourceLine(const QString& line, int column)
{
    QString indent;
    for (const QChar unit : line.left(std::max(column, 0))) {
        if (!unit.isLowSurrogate())
            indent += unit == u'\t' ? u'\t' : u' ';
    }
    write(stderr, QString(line + u'\n' + indent + styled("^", kGreen) + u'\n'));
}

std::optional<QString> Ask(const QString& prompt)
{
    if (InputWasInterrupted())
        return std::nullopt;
    write(stderr, prompt);

    QByteArray line;
    int byte = 0;
    while ((byte = std::getchar()) != EOF && byte != '\n')
        line.append(static_cast<char>(byte));
    interrupted = byte == EOF && std::ferror(stdin) && errno == EINTR;
    // Only a terminal echoes the line break.
    if (!prompt.isEmpty() && (byte == EOF || !InputIsTerminal()))
        write(stderr, u"\n");

    if (byte == EOF && (line.isEmpty() || InputWasInterrupted()))
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

bool InputIsTerminal()
{
    return isatty(STDIN_FILENO);
}

bool InputWasInterrupted()
{
    return interrupted;
}
