#include "addon_messages.h"

#include <QDataStream>

namespace {

constexpr int kMaxDepth = 64;

// Whether the value's eight bytes are all of it.
bool isPlain(VARTYPE type)
{
    if (type == VT_BSTR || type == VT_UNKNOWN || type == VT_DISPATCH || type == VT_VARIANT)
        return false;
    return type == VT_EMPTY || type == VT_NULL || type == VT_BYREF || VariantTypeSize(type) != 0;
}

bool write(QDataStream& out, const VARIANT& value, int depth);
bool read(QDataStream& in, KJSVariant& value, int depth);

// Visits the indices of every element, until `visit` answers false.
template <class Visit>
bool forEachIndex(const SAFEARRAY& array, Visit visit)
{
    std::vector<std::int32_t> indices(array.rgsabound.size());
    for (std::size_t position = 0; position < array.count; ++position) {
        std::size_t rest = position;
        for (std::size_t dimension = 0; dimension < indices.size(); ++dimension) {
            const SAFEARRAYBOUND bound = array.rgsabound[dimension];
            indices[dimension] = static_cast<std::int32_t>(bound.lLbound + rest % bound.cElements);
            rest /= bound.cElements;
        }
        if (!visit(indices.data()))
            return false;
    }
    return true;
}

bool writeArray(QDataStream& out, const SAFEARRAY& array, int depth)
{
    out << static_cast<VARTYPE>(VT_ARRAY | array.vt) << static_cast<quint8>(array.rgsabound.size());
    for (const SAFEARRAYBOUND& bound : array.rgsabound)
        out << bound.cElements << bound.lLbound;
    return forEachIndex(array, [&](const std::int32_t* indices) {
        ScopedVariant element;
        return SUCCEEDED(SafeArrayGetElement(&array, indices, &element)) && write(out, element, depth + 1);
    });
}

bool readArray(QDataStream& in, VARTYPE elementType, KJSVariant& value, int depth)
{
    quint8 dimensions = 0;
    in >> dimensions;
    std::vector<SAFEARRAYBOUND> bounds(dimensions);
    qint64 count = 1;
    for (SAFEARRAYBOUND& bound : bounds) {
        in >> bound.cElements >> bound.lLbound;
        count *= bound.cElements;
        if (count > in.device()->bytesAvailable())
            return false;
    }

    UniqueSafeArray array(SafeArrayCreate(elementType, dimensions, bounds.data()));
    const auto readElement = [&](const std::int32_t* indices) {
        KJSVariant element;
        return read(in, element, depth + 1) && SUCCEEDED(SafeArrayPutElement(array.get(), indices, &element));
    };
    if (!array || !forEachIndex(*array, readElement))
        return false;
    value.SetArray(std::move(array));
    return true;
}

bool write(QDataStream& out, const VARIANT& value, int depth)
{
    if (depth > kMaxDepth)
        return false;
    if (IsArrayType(value.vt))
        return value.parray && writeArray(out, *value.parray, depth);

    if (isPlain(value.vt))
        out << value.vt << static_cast<qint64>(value.llVal);
    else if (value.vt == VT_BSTR)
        out << VT_BSTR << BstrView(value.bstrVal).toString();
    else if (value.vt == VT_LPWSTR || value.vt == EngineKind::Text)
        out << VT_BSTR << QStringView(value.bstrVal).toString();
    else if (ScopedVariant referred; value.vt & VT_BYREF)
        return SUCCEEDED(VariantCopyInd(&referred, &value)) && write(out, referred, depth + 1);
    else
        return false;
    return true;
}

bool read(QDataStream& in, KJSVariant& value, int depth)
{
    VARTYPE type = VT_EMPTY;
    in >> type;
    if (qint64 bits = 0; isPlain(type)) {
        in >> bits;
        value.SetInt(bits, type);
    } else if (QString text; type == VT_BSTR) {
        in >> text;
        value.SetString(text);
    } else if (!(type & VT_ARRAY) || depth > kMaxDepth || !readArray(in, type & VT_TYPEMASK, value, depth)) {
        return false;
    }
    return in.status() == QDataStream::Ok;
}

} // namespace

std::optional<QByteArray> EncodeMessage(const AddonMessage& message)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const bool written =
        std::ranges::all_of(message, [&](const VARIANT& value) { return write(out, value, 0); });
    return written ? std::optional(bytes) : std::nullopt;
}

std::optional<AddonMessage> DecodeMessage(const QByteArray& bytes, std::size_t minimumSize)
{
    AddonMessage message;
    for (QDataStream in(bytes); !in.atEnd();) {
        if (!read(in, message.emplace_back(), 0))
            return std::nullopt;
    }
    return message.size() >= minimumSize ? std::optional(std::move(message)) : std::nullopt;
}
