// Text in sequence, and where an open file stands.

#include "scriptapi/vba/file_statements.h"
#include "scriptapi/vba/file_text.h"
#include "scriptapi/vba/open_files.h"

#include <QByteArrayList>

#include <cmath>

namespace VbaFile {
namespace {

// Lets `read` take bytes at the file's position, moves past them, and answers their text by `decode`.
template <class Read>
bool readText(KJSVariant& fileNumber, KJSVariant& result, Read read, QString (*decode)(const QByteArray&))
{
    VbaOpenFile* const file = FindOpenFile(fileNumber);
    if (!file || (file->mode != VbaFileMode::Input && file->mode != VbaFileMode::Binary))
        return false;
    const std::optional<qint64> size = file->handle->Size();
    if (!size || file->position >= *size)
        return size.has_value();

    const std::optional<QByteArray> bytes = read(*file->handle, file->position);
    if (!bytes || !file->moveTo(qint64(file->position) + bytes->size()))
        return false;
    result.SetString(decode(*bytes));
    return true;
}

QString decodeWithoutLineEnd(const QByteArray& line)
{
    return DecodeLine(line.chopped(line.endsWith("\r\n") ? 2 : line.endsWith('\n') ? 1 : 0));
}

QByteArray delimitedItem(KJSVariant item)
{
    if ((item.vt & ~VT_BYREF) == VT_BOOL)
        return item.ToBool() ? "#TRUE#" : "#FALSE#";
    const bool isText = item.IsString() || item.vt == EngineKind::Text;
    const QByteArray text = item.ToStringView().toUtf8();
    return isText ? '"' + text + '"' : text;
}

// Loc counts what has been passed, Seek names what comes next.
bool LocOrSeek(KJSVariant& fileNumber, KJSVariant& result, bool isSeek)
{
    constexpr double kSequentialBlock = 128;

    const VbaOpenFile* const slot = FindSlot(fileNumber);
    if (!slot)
        return false;
    if (!isSeek && slot->mode != VbaFileMode::Random && slot->mode != VbaFileMode::Binary) {
        result.SetDouble(std::ceil(slot->position / kSequentialBlock));
        return true;
    }
    const qint64 passed = slot->position / qint64(slot->mode == VbaFileMode::Random ? slot->recordLength : 1);
    const qint64 place = isSeek ? passed + 1 : passed;
    result.SetUInt(place, VT_UI4);
    return place <= VbaOpenFile::kLastPosition;
}

} // namespace

bool Input(JSApiArguments& arguments, KJSVariant& result)
{
    const int count = arguments[0].ToI4();
    const auto read = [count](const os::SharedFile& file, qint64 offset) {
        return ReadCharacters(file, offset, count, Counting::Characters);
    };
    return count >= 0 && readText(arguments[1], result, read, DecodeText);
}

bool LineInput(JSApiArguments& arguments, KJSVariant& result)
{
    return readText(arguments[0], result, ReadLine, decodeWithoutLineEnd);
}

bool Write(JSApiArguments& arguments, KJSVariant&)
{
    VbaOpenFile* const file = FindOpenFile(arguments[0]);
    if (!file || !file->isWrittenInSequence())
        return false;
    QByteArrayList items;
    for (int index = 1; index < arguments.count; ++index)
        items.append(delimitedItem(arguments[index]));
    return file->handle->Write(items.join(',') + "\r\n");
}

bool Eof(JSApiArguments& arguments, KJSVariant& result)
{
    const VbaOpenFile* const file = FindOpenFile(arguments[0]);
    const std::optional<qint64> size = file ? file->handle->Size() : std::nullopt;
    if (size && !file->isWrittenInSequence())
        result.SetI4(file->position >= *size);
    return size.has_value();
}

bool LOF(JSApiArguments& arguments, KJSVariant& result)
{
    const VbaOpenFile* const file = FindOpenFile(arguments[0]);
    const std::optional<qint64> size = file ? file->handle->Size() : std::nullopt;
    if (size)
        result.SetInt(*size, std::in_range<std::uint32_t>(*size) ? VT_UI4 : VT_I8);
    return size.has_value();
}

bool Loc(JSApiArguments& arguments, KJSVariant& result)
{
    return LocOrSeek(arguments[0], result, false);
}

bool Seek(JSApiArguments& arguments, KJSVariant& result)
{
    return LocOrSeek(arguments[0], result, true);
}

} // namespace VbaFile
