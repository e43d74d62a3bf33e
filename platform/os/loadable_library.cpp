#include <os/loadable_library.h>

#include <os/regular_file.h>
#include <os/transfer.h>

#include <QFile>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cstring>
#include <set>
#include <utility>

// The linker's name for the ELF header of the file that holds this code.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace os {
namespace {

// A linker script is a few lines; anything longer is not one.
constexpr qint64 kLongestScript = 16 * 1024;
// A script may name another script; the loader itself stops there.
constexpr int kDeepestScript = 4;
// However the scripts name each other, no more files than this are opened for one name.
constexpr int kMostFilesOpened = 64;

constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kOwnByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// The class and the byte order come first, so that the rest can be read as this process reads its own.
bool isOwnSharedObject(const QByteArray& head)
{
    ElfW(Ehdr) header;
    if (head.size() < static_cast<qsizetype>(sizeof header))
        return false;
    std::memcpy(&header, head.data(), sizeof header);
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == kOwnClass
           && header.e_ident[EI_DATA] == kOwnByteOrder && header.e_type == ET_DYN
           && header.e_machine == __ehdr_start.e_machine;
}

// The script without its comments, each of which counts as a blank. One that is not closed runs to the end.
QByteArray withoutComments(const QByteArray& script)
{
    QByteArray text;
    for (qsizetype at = 0; at < script.size();) {
        const qsizetype opening = script.indexOf("/*", at);
        text += script.mid(at, opening < 0 ? -1 : opening - at);
        const qsizetype closing = opening < 0 ? -1 : script.indexOf("*/", opening + 2);
        if (closing < 0)
            break;
        text += ' ';
        at = closing + 2;
    }
    return text;
}

// Words, and each parenthesis as a word of its own. Blanks and commas separate them.
QByteArrayList wordsOf(const QByteArray& text)
{
    QByteArrayList words;
    QByteArray word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            words.append(std::exchange(word, {}));
    };
    for (const char c : text) {
        if (c == '(' || c == ')') {
            endWord();
            words.append(QByteArray(1, c));
        } else if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            endWord();
        } else {
            word += c;
        }
    }
    endWord();
    return words;
}

// The absolute paths in the script's GROUP and INPUT commands, in their order, each once. One pass: a script
// is refused before it is long enough to take long.
QStringList namedInputs(const QByteArray& script)
{
    const QByteArrayList words = wordsOf(withoutComments(script));
    QStringList inputs;
    for (qsizetype index = 0; index + 1 < words.size(); ++index) {
        if ((words[index] != "GROUP" && words[index] != "INPUT") || words[index + 1] != "(")
            continue;
        int depth = 0;
        for (++index; index < words.size(); ++index) {
            const QByteArray& word = words[index];
            depth += word == "(" ? 1 : word == ")" ? -1 : 0;
            if (depth == 0)
                break;
            if (word.startsWith('/') && !inputs.contains(QFile::decodeName(word)))
                inputs.append(QFile::decodeName(word));
        }
    }
    return inputs;
}

// One name's resolution. Each file is visited once, by its identity, so that scripts that name each other or
// themselves, however often, cost no more than the files they name.
class Resolution
{
public:
    QString loadable(const QString& file, int depth)
    {
        struct stat named = {};
        if (depth > kDeepestScript || stat(QFile::encodeName(file).constData(), &named) != 0
            || !S_ISREG(named.st_mode) || !m_visited.emplace(named.st_dev, named.st_ino).second
            || ++m_opened > kMostFilesOpened)
            return {};
        // Nothing but a regular file, judged by what was opened: a pipe put in its place meanwhile cannot
        // keep this waiting. A file that is no longer the one visited is not read.
        const Descriptor content = OpenRegularFile(file, O_RDONLY);
        struct stat opened = {};
        if (!content || fstat(content.get(), &opened) != 0 || opened.st_dev != named.st_dev
            || opened.st_ino != named.st_ino)
            return {};
        const std::optional<QByteArray> read = ReadUpTo(content.get(), kLongestScript + 1);
        if (!read)
            return {};
        const QByteArray& head = *read;
        if (isOwnSharedObject(head))
            return file;
        if (head.startsWith(ELFMAG) || head.contains('\0') || head.size() > kLongestScript)
            return {};

        for (const QString& input : namedInputs(head)) {
            if (QString library = loadable(input, depth + 1); !library.isEmpty())
                return library;
        }
        return {};
    }

private:
    std::set<std::pair<dev_t, ino_t>> m_visited;
    int m_opened = 0;
};

} // namespace

QString LoadableLibrary(const QString& file)
{
    if (file.isEmpty() || file.contains(QChar::Null))
        return {};
    return Resolution().loadable(file, 0);
}

} // namespace os
