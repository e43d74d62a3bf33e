#include "scriptapi/vba/file_text.h"

#include <QTextCodec>

#include <bit>

namespace VbaFile {
namespace {

constexpr int kLongestCharacter = 4;
// Qt's strings end at 2 GiB, and a byte may become two.
constexpr qint64 kLongestText = 500'000'000;

// The bytes of the character at `index`. What is no UTF-8 counts as a character of its own.
int characterSize(const QByteArray& bytes, int index)
{
    const auto leadingOnes = [&](int at) { return std::countl_one(static_cast<unsigned char>(bytes[at])); };
    const int announced = leadingOnes(index);
    int size = 1;
    while (announced <= kLongestCharacter && size < announced && index + size < bytes.size()
           && leadingOnes(index + size) == 1)
        ++size;
    return size;
}

} // namespace

QString DecodeText(const QByteArray& bytes)
{
    // Qt drops a byte order mark at the very start only.
    const QByteArray guarded = ' ' + bytes;
    return QString::fromUtf8(guarded.constData(), guarded.size()).mid(1);
}

QString DecodeLine(const QByteArray& bytes)
{
    QString utf8 = QString::fromUtf8(bytes.constData(), bytes.size());
    // Neither encoding has the byte FF, but the GBK codec would take it.
    if (!utf8.contains(QChar::ReplacementCharacter) || bytes.contains('\xFF'))
        return utf8;

    // Bytes are in an encoding when they survive the way there and back.
    for (const char* const name : {"UTF8", "GBK"}) {
        const QTextCodec* const codec = QTextCodec::codecForName(name);
        if (QString text = codec ? codec->toUnicode(bytes) : QString();
            codec && codec->fromUnicode(text) == bytes)
            return text;
    }
    return utf8;
}

std::optional<QByteArray> ReadCharacters(const os::SharedFile& file, qint64 offset, int count,
                                         Counting counting)
{
    const std::optional<qint64> size = file.Size();
    if (!size)
        return std::nullopt;
    const qint64 enough = std::clamp<qint64>(*size - offset, 0, qint64(count) * kLongestCharacter);
    std::optional<QByteArray> bytes =
        enough <= kLongestText ? file.ReadAt(offset, static_cast<int>(enough)) : std::nullopt;
    if (!bytes)
        return std::nullopt;

    int kept = 0;
    while (kept < bytes->size()) {
        const int next = characterSize(*bytes, kept);
        count -= counting == Counting::Utf16Units && next == kLongestCharacter ? 2 : 1;
        if (count < 0)
            break;
        kept += next;
    }
    bytes->truncate(kept);
    return bytes;
}

std::optional<QByteArray> ReadLine(const os::SharedFile& file, qint64 offset)
{
    constexpr int kFirstChunk = 256;

    QByteArray line;
    while (line.size() <= kLongestText / 2) {
        const std::optional<QByteArray> chunk =
            file.ReadAt(offset + line.size(), std::max(kFirstChunk, line.size()));
        if (!chunk)
            return std::nullopt;
        const int end = chunk->indexOf('\n');
        line.append(chunk->constData(), end < 0 ? chunk->size() : end + 1);
        if (end >= 0 || chunk->isEmpty())
            return line;
    }
    return std::nullopt;
}

} // namespace VbaFile
