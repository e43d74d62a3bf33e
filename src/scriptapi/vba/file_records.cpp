// Get and Put. A value is stored little-endian: an integer or a Boolean in 4 bytes, a fraction or a date (its
// DATE, days since 1899-12-30) in 8, and a text as its UTF-8. In a random file each value begins a record,
// and a text follows its length in 2 bytes. A value of any other kind is refused, not passed over.

#include "scriptapi/vba/file_statements.h"
#include "scriptapi/vba/file_text.h"
#include "scriptapi/vba/open_files.h"

#include <QtEndian>

namespace VbaFile {
namespace {

using TextLength = std::uint16_t;

enum class Kind { Text, Integer, Fraction, Date, Boolean, Other };

Kind kindOf(const KJSVariant& value)
{
    // The tests below look at the element type of an array.
    if (value.vt & VT_ARRAY)
        return Kind::Other;
    if (value.IsString() || value.vt == EngineKind::Text)
        return Kind::Text;
    if (value.IsInteger())
        return Kind::Integer;
    if (value.IsFloat())
        return Kind::Fraction;
    switch (value.vt & ~VT_BYREF) {
    case VT_DATE:
        return Kind::Date;
    case VT_BOOL:
        return Kind::Boolean;
    default:
        return Kind::Other;
    }
}

bool isRandom(const VbaOpenFile& file)
{
    return file.mode == VbaFileMode::Random;
}

bool holdsValues(const VbaOpenFile& file)
{
    return isRandom(file) || file.mode == VbaFileMode::Binary;
}

// Where the statement starts. Record numbers count from 1; outside a random file a record is a byte.
std::optional<qint64> startOf(const VbaOpenFile& file, JSApiArguments& arguments)
{
    if (arguments.count < 3)
        return file.position;
    const qint64 record = arguments[2].ToInt64();
    if (record < 1 || record > VbaOpenFile::kLastPosition)
        return std::nullopt;
    const qint64 offset = (record - 1) * (isRandom(file) ? file.recordLength : 1);
    return offset <= VbaOpenFile::kLastPosition ? std::optional(offset) : std::nullopt;
}

qint64 endOf(const VbaOpenFile& file, qint64 start, qint64 valueSize)
{
    return start + (isRandom(file) ? file.recordLength : valueSize);
}

template <class Number>
QByteArray bytesOf(Number number)
{
    QByteArray bytes(sizeof number, Qt::Uninitialized);
    qToLittleEndian(number, bytes.data());
    return bytes;
}

// Nothing for a value that its form cannot hold.
std::optional<QByteArray> encode(KJSVariant value, bool withLength)
{
    switch (kindOf(value)) {
    case Kind::Text: {
        const QByteArray text = value.ToStringView().toUtf8();
        if (!withLength)
            return text;
        if (!std::in_range<TextLength>(text.size()))
            return std::nullopt;
        return bytesOf(static_cast<TextLength>(text.size())) + text;
    }
    case Kind::Integer:
        return value.CanCoerceTo(VT_I4) ? std::optional(bytesOf(value.lVal)) : std::nullopt;
    case Kind::Fraction:
        return bytesOf(value.ToDouble());
    case Kind::Date:
        return SUCCEEDED(value.ChangeType(VT_DATE)) ? std::optional(bytesOf(value.date)) : std::nullopt;
    case Kind::Boolean:
        return bytesOf<std::int32_t>(value.ToBool() ? VARIANT_TRUE : VARIANT_FALSE);
    case Kind::Other:
        break;
    }
    return std::nullopt;
}

// What lies beyond the end of the file reads as zeros.
std::optional<QByteArray> readPadded(const VbaOpenFile& file, qint64 offset, int count)
{
    const std::optional<QByteArray> bytes = file.handle->ReadAt(offset, count);
    return bytes ? std::optional(bytes->leftJustified(count, 0)) : std::nullopt;
}

template <class Number>
std::optional<Number> readNumber(const VbaOpenFile& file, qint64 offset)
{
    const std::optional<QByteArray> bytes = readPadded(file, offset, sizeof(Number));
    return bytes ? std::optional(qFromLittleEndian<Number>(bytes->constData())) : std::nullopt;
}

std::optional<QByteArray> readRecordText(const VbaOpenFile& file, qint64 offset)
{
    constexpr int kLengthSize = sizeof(TextLength);

    const std::optional<TextLength> length = readNumber<TextLength>(file, offset);
    if (!length || kLengthSize + *length > file.recordLength)
        return std::nullopt;
    return readPadded(file, offset + kLengthSize, *length);
}

// Reads a value like `model`, and answers the bytes it took. In a binary file a text is as long as the model.
std::optional<int> readInto(KJSVariant& model, const VbaOpenFile& file, qint64 offset)
{
    const Kind kind = kindOf(model);
    if (kind == Kind::Other)
        return std::nullopt;
    if (kind == Kind::Text) {
        const int length = static_cast<int>(model.ToStringView().size());
        const auto bytes = isRandom(file)
                               ? readRecordText(file, offset)
                               : ReadCharacters(*file.handle, offset, length, Counting::Utf16Units);
        if (!bytes)
            return std::nullopt;
        model.SetString(DecodeText(*bytes));
        return bytes->size();
    }
    if (kind == Kind::Fraction || kind == Kind::Date) {
        const std::optional<double> fraction = readNumber<double>(file, offset);
        if (!fraction)
            return std::nullopt;
        model.SetDouble(*fraction, kind == Kind::Date ? VT_DATE : VT_R8);
        return sizeof(double);
    }
    const std::optional<std::int32_t> integer = readNumber<std::int32_t>(file, offset);
    if (!integer)
        return std::nullopt;
    model.SetI4(kind == Kind::Boolean ? *integer != 0 : *integer);
    return sizeof(std::int32_t);
}

} // namespace

bool Get(JSApiArguments& arguments, KJSVariant&)
{
    VbaOpenFile* const file = FindOpenFile(arguments[0]);
    if (!file)
        return false;
    const std::optional<qint64> start = startOf(*file, arguments);
    const std::optional<qint64> size = file->handle->Size();
    if (!start || !size)
        return false;
    if (*start >= *size)
        return true;
    if (!holdsValues(*file))
        return file->moveTo(*start);

    KJSVariant value = arguments[1];
    const std::optional<int> taken = readInto(value, *file, *start);
    if (!taken || !file->moveTo(endOf(*file, *start, *taken)))
        return false;
    arguments[1] = std::move(value);
    return true;
}

bool Put(JSApiArguments& arguments, KJSVariant&)
{
    VbaOpenFile* const file = FindOpenFile(arguments[0]);
    const std::optional<qint64> start = file ? startOf(*file, arguments) : std::nullopt;
    if (!start)
        return false;
    if (!holdsValues(*file))
        return file->moveTo(*start);

    const std::optional<QByteArray> bytes = encode(arguments[1], isRandom(*file));
    if (!bytes || (isRandom(*file) && bytes->size() > file->recordLength))
        return false;
    const qint64 end = endOf(*file, *start, bytes->size());
    return end <= VbaOpenFile::kLastPosition && file->handle->WriteAt(*start, *bytes) && file->moveTo(end);
}

} // namespace VbaFile
