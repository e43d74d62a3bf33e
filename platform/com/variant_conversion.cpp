/*
 * Converts automation values through one intermediate: numbers, booleans, dates and their texts
 * are widened to ExactNumber, then narrowed to the wanted type with a range check. Text is printed
 * from the source, and objects are queried for the other interface. VariantChangeType first
 * replaces a reference by an owned copy of what it refers to, gives equal types to VariantCopy and
 * leaves the rest to convert. The result is built in a fresh value whose tag stays VT_EMPTY until
 * success, so a failure does not touch the target. One table of number types drives both reading
 * and writing.
 */
#include <com/com_ptr.h>
#include <com/date.h>
#include <com/dispatch.h>
#include <com/value_text.h>
#include <com/variant.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <variant>

namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// An empty text is still a text: callers must test the optional, not the string, to learn whether
// the value is of a text type.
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

// The C++ type in which an automation type holds its number.
template <VARTYPE kType, class Held>
struct NumberRow
{
    static constexpr VARTYPE type = kType;
    using Number = Held;
};

using NumberTable = std::tuple<NumberRow<VT_I1, std::int8_t>, NumberRow<VT_I2, std::int16_t>,
                               NumberRow<VT_I4, std::int32_t>, NumberRow<VT_INT, std::int32_t>,
                               NumberRow<VT_I8, std::int64_t>, NumberRow<VT_UI1, std::uint8_t>,
                               NumberRow<VT_UI2, std::uint16_t>, NumberRow<VT_UI4, std::uint32_t>,
                               NumberRow<VT_UINT, std::uint32_t>, NumberRow<VT_UI8, std::uint64_t>,
                               NumberRow<VT_R4, float>, NumberRow<VT_R8, double>, NumberRow<VT_DATE, double>>;

// Calls `visit` with a value of the C++ type in which `type` holds a number, or with std::monostate for a
// type that holds none.
template <class Visit>
auto withNumberType(VARTYPE type, Visit visit)
{
    // The tuple pointer is null and serves only to deduce the rows. The fold stops at the first
    // row whose type matches.
    return [&]<class... Row>(std::tuple<Row...>*) {
        // The call with std::monostate fixes the answer's type, so what `visit` returns for each
        // number type must convert to it.
        std::optional<decltype(visit(std::monostate()))> answer;
        (void)((type == Row::type && (answer = visit(typename Row::Number()), true)) || ...);
        return answer ? *answer : visit(std::monostate());
    }(static_cast<NumberTable*>(nullptr));
}

// False for std::monostate, which lets one generic visitor split off the types without a number at
// compile time.
template <class Number>
constexpr bool kIsNumber = std::is_arithmetic_v<Number>;

// VT_EMPTY counts as 0, and a VT_BOOL with any bit set as -1. VT_NULL, texts and objects have no
// row in the table and give nothing.
std::optional<ExactNumber> heldNumber(const VARIANT& value)
{
    if (value.vt == VT_EMPTY)
        return 0;
    if (value.vt == VT_BOOL)
        return value.boolVal ? VARIANT_TRUE : VARIANT_FALSE;
    return withNumberType(value.vt, [&value]<class Number>(Number held) -> std::optional<ExactNumber> {
        if constexpr (kIsNumber<Number>) {
            // Every field of the value starts where the widest does.
            std::memcpy(&held, &value.llVal, sizeof held);
            return held;
        } else {
            return std::nullopt;
        }
    });
}

// The wanted type picks the grammar: "12/31/1999" is read as a day only for VT_DATE, and the words
// for true and false only for VT_BOOL. Other text wanted as VT_BOOL goes on to ParseNumber, so "2"
// ends up as true.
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
    // Checked after rounding: for VT_UI1, 255.4 becomes 255 and fits, while 255.5 becomes 256 and
    // overflows. The negated form also rejects NaN, for which every comparison is false.
    if (!(number >= Limits::min() && number <= Limits::max()))
        return DISP_E_OVERFLOW;
    // An unsigned number takes the way through uint64_t because one above the int64_t maximum,
    // such as 2^64 - 1, has no defined direct conversion from floating point to int64_t.
    result.llVal = Limits::is_signed ? static_cast<std::int64_t>(number)
                                     : static_cast<std::int64_t>(static_cast<std::uint64_t>(number));
    return S_OK;
}

template <class Real>
HRESULT toReal(ExactNumber number, VARIANT& result)
{
    // Infinity and NaN pass on as they are. Only a finite number beyond the type's range
    // overflows, such as 1e39 for a float.
    if (std::isfinite(number) && std::abs(number) > std::numeric_limits<Real>::max())
        return DISP_E_OVERFLOW;
    const auto real = static_cast<Real>(number);
    std::memcpy(&result.llVal, &real, sizeof real);
    return S_OK;
}

HRESULT toNumber(const VARIANT& source, VARTYPE type, VARIANT& result)
{
    std::optional<ExactNumber> number = heldNumber(source);
    if (const std::optional<QString> text = heldText(source))
        number = numberFromText(*text, type);
    if (!number)
        return DISP_E_TYPEMISMATCH;

    // Only a VT_BOOL source spreads true over all bits: it gives 255 as VT_UI1, where a VT_I2 of
    // -1 overflows.
    const bool fromBool = source.vt == VT_BOOL;
    if (type == VT_BOOL) {
        // Tested without rounding, so 0.25 is true although it converts to the integer 0.
        result.boolVal = *number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // A number that fits a double must also be a day that CalendarFromDate accepts. The call order
    // matters, since toReal fills `result.date` first.
    if (type == VT_DATE)
        return SUCCEEDED(toReal<DATE>(*number, result)) && CalendarFromDate(result.date) ? S_OK
                                                                                         : DISP_E_OVERFLOW;
    return withNumberType(type, [&]<class Number>(Number) {
        if constexpr (std::is_integral_v<Number>)
            return toInteger<Number>(*number, fromBool, result);
        else if constexpr (kIsNumber<Number>)
            return toReal<Number>(*number, result);
        else
            return DISP_E_TYPEMISMATCH;
    });
}

// The real types and VT_UI8 have cases of their own because the default goes through qint64, which
// would drop a fraction and cannot hold more than 2^63 - 1. VT_BOOL takes the default and prints
// as "-1" or "0".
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
    // A date has a text form in principle, so its failure is one of range; the other types that
    // arrive here have none.
    if (!text)
        return source.vt == VT_DATE ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
    result.bstrVal = MakeBstr(*text).release();
    return result.bstrVal ? S_OK : E_OUTOFMEMORY;
}

// A null object converts to a null pointer with S_OK; E_NOINTERFACE is kept for an object that
// lacks the interface. The reference gained by the query passes to `result`, which then owns it.
template <class Wanted>
HRESULT toObject(IUnknown* object, Wanted*& result)
{
    result = Query<Wanted>(object).detach();
    return result || !object ? S_OK : E_NOINTERFACE;
}

// `source` is no reference and not of the wanted type. Only the value of `result` is set, not its type.
HRESULT convert(const VARIANT& source, VARTYPE type, VARIANT& result)
{
    // Must come before the switch, because the targets VT_EMPTY and VT_NULL accept a source
    // without reading its value.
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

    // Owns the copy that `source` points to from here on, so it has to live until the function
    // returns.
    ScopedVariant referred;
    if (source->vt & VT_BYREF) {
        if (const HRESULT result = VariantCopyInd(&referred, source); FAILED(result))
            return result;
        source = &referred;
    }
    // Compared only after the reference is followed, so VT_BYREF | VT_I4 wanted as VT_I4 is a
    // plain copy.
    if (source->vt == type)
        return VariantCopy(target, source);

    // Kept apart from `target`, which may be the very value that convert is still reading.
    VARIANT converted;
    if (const HRESULT result = convert(*source, type, converted); FAILED(result))
        return result;
    converted.vt = type;
    // From here `converted` holds the target's former value, and that is what gets cleared.
    std::swap(*target, converted);
    return VariantClear(&converted);
}
