#include "scriptapi/objects/filesystem/file_content.h"

#include <os/regular_file.h>

#include <QFile>
#include <QtEndian>

#include <fcntl.h>

namespace {

constexpr int kUnitSize = sizeof(char16_t);

// The others hold addresses.
bool holdsPlainValues(const SAFEARRAY& array)
{
    return array.vt != VT_VARIANT && array.vt != VT_BSTR && array.vt != VT_UNKNOWN && array.vt != VT_DISPATCH;
}

} // namespace

std::optional<QByteArray> ReadFileContent(const QString& path)
{
    os::Descriptor opened = os::OpenRegularFile(path, O_RDONLY);
    QFile file;
    if (!opened || !file.open(opened.release(), QIODevice::ReadOnly, QFile::AutoCloseHandle))
        return std::nullopt;

    // A file that is too large to hold reads as empty, without an error.
    const QByteArray bytes = file.readAll();
    const bool whole = file.error() == QFile::NoError && (!bytes.isEmpty() || !file.getChar(nullptr));
    return whole ? std::optional(bytes) : std::nullopt;
}

bool WriteFileContent(const QString& path, const QByteArray& bytes, QIODevice::OpenModeFlag mode)
{
    const int flags = O_WRONLY | O_CREAT | (mode == QIODevice::Append ? O_APPEND : O_TRUNC);
    os::Descriptor opened = os::OpenRegularFile(path, flags);
    QFile file;
    if (!opened || !file.open(opened.release(), QIODevice::WriteOnly, QFile::AutoCloseHandle)
        || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return file.error() == QFile::NoError;
}

QString BytesToBinaryString(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    std::ranges::transform(bytes, text.begin(), [](signed char byte) { return QChar(char16_t(byte)); });
    return text;
}

QByteArray BinaryStringToBytes(QStringView text)
{
    QByteArray bytes(static_cast<int>(text.size()), Qt::Uninitialized);
    std::ranges::transform(text, bytes.begin(), [](QChar unit) { return static_cast<char>(unit.cell()); });
    return bytes;
}

QString BytesToUtf16(const QByteArray& bytes)
{
    // An odd last byte pairs with the zero that follows every QByteArray.
    QString text((bytes.size() + 1) / kUnitSize, Qt::Uninitialized);
    qFromLittleEndian<quint16>(bytes.constData(), text.size(), text.data());
    return text.left(text.indexOf(QChar::Null));
}

QByteArray Utf16ToBytes(QStringView text)
{
    QByteArray bytes(static_cast<int>(text.size()) * kUnitSize, Qt::Uninitialized);
    if (!text.isEmpty())
        qToLittleEndian<quint16>(text.data(), text.size(), bytes.data());
    return bytes;
}

UniqueSafeArray BytesToArray(const QByteArray& bytes)
{
    UniqueSafeArray array(SafeArrayCreateVector(VT_UI1, 1, bytes.size()));
    if (array)
        std::ranges::copy(bytes, SafeArrayElements<char>(array.get()).begin());
    return array;
}

std::optional<QByteArray> DataToBytes(KJSVariant& data)
{
    if (!IsArrayType(data.vt)) {
        const bool isText = data.IsString() && data.CanCoerceTo(VT_BSTR);
        return isText ? std::optional(data.ToStringView().toUtf8()) : std::nullopt;
    }

    const SAFEARRAY* const array = data.parray;
    if (SafeArrayGetDim(array) != 1 || !holdsPlainValues(*array))
        return std::nullopt;
    const std::size_t size = array->count * VariantTypeSize(array->vt);
    if (!std::in_range<int>(size))
        return std::nullopt;
    return QByteArray::fromRawData(static_cast<const char*>(array->pvData), static_cast<int>(size));
}
