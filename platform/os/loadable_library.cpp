#include <os/loadable_library.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <elf.h>

#include <bit>
#include <cstring>

namespace os {
namespace {

// A linker script is a few lines; anything longer is not one.
constexpr qint64 kLongestScript = 16 * 1024;
// A script may name another script; the loader itself stops there.
constexpr int kDeepestScript = 4;

constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kOwnByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// The class and the byte order come first, so that the type can be read as this process reads its own.
bool isOwnSharedObject(const QByteArray& head)
{
    using Header = std::conditional_t<sizeof(void*) == 8, Elf64_Ehdr, Elf32_Ehdr>;

    Header header;
    if (head.size() < static_cast<qsizetype>(sizeof header))
        return false;
    std::memcpy(&header, head.data(), sizeof header);
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == kOwnClass
           && header.e_ident[EI_DATA] == kOwnByteOrder && header.e_type == ET_DYN;
}

// The absolute paths in the script's GROUP and INPUT commands, in their order.
QStringList namedInputs(QString script)
{
    static const QRegularExpression comment(QStringLiteral(R"(/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression command(
        QStringLiteral(R"(\b(?:GROUP|INPUT)\s*\(((?:[^()]|\([^()]*\))*)\))"));
    static const QRegularExpression separator(QStringLiteral(R"([\s,()]+)"));

    script.remove(comment);
    QStringList inputs;
    for (QRegularExpressionMatchIterator match = command.globalMatch(script); match.hasNext();) {
        for (const QString& word : match.next().captured(1).split(separator, Qt::SkipEmptyParts)) {
            if (word.startsWith(u'/'))
                inputs += word;
        }
    }
    return inputs;
}

QString loadable(const QString& file, int depth)
{
    // Nothing but a file: reading a pipe or a device could wait for ever.
    QFile content(file);
    if (depth > kDeepestScript || !QFileInfo(file).isFile() || !content.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = content.read(kLongestScript);
    if (isOwnSharedObject(head))
        return file;
    if (head.startsWith(ELFMAG) || head.contains('\0') || content.size() > kLongestScript)
        return {};

    for (const QString& input : namedInputs(QString::fromUtf8(head))) {
        if (QString library = loadable(input, depth + 1); !library.isEmpty())
            return library;
    }
    return {};
}

} // namespace

QString LoadableLibrary(const QString& file)
{
    return loadable(file, 0);
}

} // namespace os
