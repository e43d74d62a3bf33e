#include <com/com_ptr.h>
#include <com/date.h>
#include <com/dispatch.h>
#include <com/value_text.h>
#include <com/variant.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

std::optional<QString> heldText(const VARIANT& value)
{
    switch (value.vt) {
    case VT_BSTR:
        return BstrView(value.bstrVal).toString();
    case VT_LPWSTR:
        return QStringView(static_cast<const char16_t*>(value.byref)).toString();
    case VT_LPSTR:
        return QString::fromUtf8(static_cast<const char*>(value.byref));
    default:
        return std::nullopt;
    }
}

std::optional<ExactNumber> heldNumber(const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY:
        return 0;
    case VT_BOOL:
        return value.boolVal ? VARIANT_TRUE : VARIANT_FALSE;
    case VT_I1:
        return value.cVal;
    case VT_I2:
        return value.iVal;
    case VT_I4:
    case VT_INT:
        return value.lVal;
    case VT_I8:
        return value.llVal;
    case VT_UI1:
        return value.bVal;
    case VT_UI2:
        return value.uiVal;
    case VT_UI4:
    case VT_UINT:
        return value.ulVal;
    case VT_UI8:
        return value.ullVal;
    case VT_R4:
        return value.fltVal;
    case VT_R8:
    case VT_DATE:
        return value.dblVal;
    default:
        return std::nullopt;
    }
}

std::optional<ExactNumber> numberFromText(const QString& text, VARTYPE wanted)
{
    if (wanted == VT_DATE)
        return ParseDate(text);
    if (wanted == VT_BOOL) {
        const QString word = text.trimmed().toLower();
        if (word == u"true" || word == u"#true#")
            return VARIANT_TRUE;
        if (word == u"false" || word == u"#false#")
            return VARIANT_FALSE;
    }
    return ParseNumber(text);
}

// Fills all eight bytes of the value, so that every narrower field reads the same number.
template <class Integer>
HRESULT toInteger(ExactNumber number, bool fromBool, VARIANT& result)
{
    using Limits = std::numeric_limits<Integer>;
    // True has all its bits set, also where the type has no -1.
    if (fromBool && number < 0 && !Limits::is_signed)
        number = Limits::max();

    number = std::rint(number); // halves go to the even neighbour
    if (!(number >= Limits::min() && number <= Limits::max()))
        return DISP_E_OVERFLOW;
    result.llVal = Limits::is_signed ? static_cast<std::int64_t>(number)
                                     : static_cast<std::int64_t>(static_cast<std::uint64_t>(number));
    return S_OK;
}

template <class Real>
HRESULT toReal(ExactNumber number, Real& result)
{
    if (std::isfinite(number) && std::abs(number) > std::numeric_limits<Real>::max())
        return DISP_E_OVERFLOW;
    result = static_cast<Real>(number);
    return S_OK;
}

HRESULT toNumber(const VARIANT& source, VARTYPE type, VARIANT& result)
{
    std::optional<ExactNumber> number = heldNumber(source);
    if (const std::optional<QString> text = heldText(source))
        number = numberFromText(*text, type);
    if (!number)
        return DISP_E_TYPEMISMATCH;

    const bool fromBool = source.vt == VT_BOOL;
    switch (type) {
    case VT_BOOL:
        result.boolVal = *number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case VT_I1:
        return toInteger<std::int8_t>(*number, fromBool, result);
    case VT_I2:
        return toInteger<std::int16_t>(*number, fromBool, result);
    case VT_I4:
    case VT_INT:
        return toInteger<std::int32_t>(*number, fromBool, result);
    case VT_I8:
        return toInteger<std::int64_t>(*number, fromBool, result);
    case VT_UI1:
        return toInteger<std::uint8_t>(*number, fromBool, result);
    case VT_UI2:
        return toInteger<std::uint16_t>(*number, fromBool, result);
    case VT_UI4:
    case VT_UINT:
        return toInteger<std::uint32_t>(*number, fromBool, result);
    case VT_UI8:
        return toInteger<std::uint64_t>(*number, fromBool, result);
    case VT_R4:
        return toReal(*number, result.fltVal);
    case VT_R8:
        return toReal(*number, result.dblVal);
    case VT_DATE:
        return SUCCEEDED(toReal(*number, result.date)) && CalendarFromDate(result.date) ? S_OK
                                                                                        : DISP_E_OVERFLOW;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

std::optional<QString> printed(const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY:
        return QString();
    case VT_R4:
        return FormatReal(value.fltVal, kFloatDigits);
    case VT_R8:
        return FormatReal(value.dblVal, kDoubleDigits);
    case VT_DATE:
        return FormatDate(value.date);
    case VT_UI8:
        return QString::number(value.ullVal);
    default:
        if (const std::optional<ExactNumber> integer = heldNumber(value))
            return QString::number(static_cast<qint64>(*integer));
        return heldText(value);
    }
}

HRESULT toText(const VARIANT& source, VARIANT& result)
{
    const std::optional<QString> text = printed(source);
    if (!text)
        return source.vt == VT_DATE ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
    result.bstrVal = MakeBstr(*text).release();
    return result.bstrVal ? S_OK : E_OUTOFMEMORY;
}

template <class Wanted>
HRESULT toObject(IUnknown* object, Wanted*& result)
{
    result = Query<Wanted>(object).detach();
    return result || !object ? S_OK : E_NOINTERFACE;
}

// `source` is no reference and not of the wanted type. Only the value of `result` is set, not its type.
HRESULT convert(const VARIANT& source, VARTYPE type, VARIANT& result)
{
    if (source.vt == VT_ERROR || source.vt == VT_BYREF || (source.vt & VT_RESERVED) || IsArrayType(source.vt))
        return DISP_E_TYPEMISMATCH;

    switch (type) {
    case VT_EMPTY:
        return source.vt == VT_NULL ? DISP_E_TYPEMISMATCH : S_OK;
    case VT_NULL:
        return S_OK;
    case VT_BSTR:
        return toText(source, result);
    case VT_UNKNOWN:
        return source.vt == VT_DISPATCH ? toObject(source.pdispVal, result.punkVal) : DISP_E_TYPEMISMATCH;
    case VT_DISPATCH:
        return source.vt == VT_UNKNOWN ? toObject(source.punkVal, result.pdispVal) : DISP_E_TYPEMISMATCH;
    default:
        return toNumber(source, type, result);
    }
}

} // namespace

HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, VARTYPE type)
{
    if (!target || !source)
        return E_INVALIDARG;

    ScopedVariant referred;
    if (source->vt & VT_BYREF) {
        if (const HRESULT result = VariantCopyInd(&referred, source); FAILED(result))
            return result;
        source = &referred;
    }
    if (source->vt == type)
        return VariantCopy(target, source);

    VARIANT converted;
    if (const HRESULT result = convert(*source, type, converted); FAILED(result))
        return result;
    converted.vt = type;
    std::swap(*target, converted);
    return VariantClear(&converted);
}
