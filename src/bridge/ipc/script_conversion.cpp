/*
 * Converts script values to channel values and back. ToIpcVar runs an Encoder, which turns arrays
 * into nested lists and passes objects to a callback; FromIpcVar runs a Decoder, which builds
 * arrays from lists again. One table pairs the type numbers of both sides. Encoding refuses what
 * cannot travel, such as a script's own functions, and a single refused element refuses the whole
 * value.
 */
#include "bridge/ipc/records.h"

#include <com/dispatch.h>

#include <array>
#include <cstring>

namespace zybipc {
namespace {

// The table is searched in both directions, so the order of rows decides what comes back: VT_INT
// goes out as Int and returns as VT_I4, VT_I1 returns as VT_I2, and VT_DISPATCH as VT_UNKNOWN.
struct TypePair
{
    ValueType tag;
    VARTYPE type;
};

// The first row that matches holds.
constexpr TypePair kTypePairs[] = {
    {ValueType::Bool, VT_BOOL},   {ValueType::Short, VT_I2},       {ValueType::UShort, VT_UI2},
    {ValueType::Int, VT_I4},      {ValueType::UInt, VT_UI4},       {ValueType::Int64, VT_I8},
    {ValueType::UInt64, VT_UI8},  {ValueType::Float, VT_R4},       {ValueType::Double, VT_R8},
    {ValueType::Date, VT_DATE},   {ValueType::String, VT_BSTR},    {ValueType::Handle, VT_BYREF},
    {ValueType::Any, VT_VARIANT}, {ValueType::List, VT_SAFEARRAY}, {ValueType::Object, VT_UNKNOWN},
    {ValueType::Int, VT_INT},     {ValueType::UInt, VT_UINT},      {ValueType::Object, VT_DISPATCH},
    {ValueType::Short, VT_I1},    {ValueType::UShort, VT_UI1},
};

// A range test, so it depends on the order of the ValueType values.
bool isNumber(ValueType tag)
{
    return tag >= ValueType::Short && tag <= ValueType::Date;
}

class Encoder
{
public:
    explicit Encoder(const ObjectEncoder& encodeObject) : m_encodeObject(encodeObject) {}

    // Why the last value that failed was refused.
    IpcRefusal refusal() const { return m_refusal; }

    std::optional<KZybIpcVar> encode(const VARIANT& value, int depth)
    {
        if (depth > kMaxValueDepth) {
            m_refusal = IpcRefusal::TooDeep;
            return std::nullopt;
        }
        if (IsArrayType(value.vt))
            return encodeArray(value.parray, depth);

        // These cases come before the test for engine kinds, so EngineKind::Text travels as a
        // string. A null object becomes the empty value and is not refused.
        switch (value.vt) {
        case VT_BOOL:
            return KZybIpcVar(ValueType::Bool, value.boolVal != VARIANT_FALSE);
        case VT_BSTR:
            return KZybIpcVar(BstrView(value.bstrVal));
        case VT_LPWSTR:
        case EngineKind::Text:
            return KZybIpcVar(QStringView(value.bstrVal));
        case VT_UNKNOWN:
            return value.punkVal ? m_encodeObject(*value.punkVal) : KZybIpcVar();
        case VT_DISPATCH:
            return value.pdispVal ? m_encodeObject(*value.pdispVal) : KZybIpcVar();
        case VT_BYREF:
            return KZybIpcVar(ValueType::Handle, value.ulVal);
        }
        // The script's own objects and functions.
        if (IsEngineKind(value.vt))
            return std::nullopt;
        // Each reference followed counts as a level, so a chain of them ends at the depth limit.
        if (ScopedVariant referred; value.vt & VT_BYREF)
            return SUCCEEDED(VariantCopyInd(&referred, &value)) ? encode(referred, depth + 1) : std::nullopt;
        return encodeNumber(value);
    }

private:
    // The value is first converted to the type its tag stands for, as the two may differ in width:
    // a VT_I1 of -5 becomes a VT_I2, and its two bytes give the bits 0xFFFB with zeros above.
    // Types that are no numbers, such as VT_EMPTY, become the empty value.
    static KZybIpcVar encodeNumber(const VARIANT& value)
    {
        const ValueType tag = ToTypeTag(value.vt);
        VARIANT number;
        if (!isNumber(tag) || FAILED(VariantChangeType(&number, &value, FromTypeTag(tag))))
            return {};
        std::uint64_t bits = 0;
        std::memcpy(&bits, &number.ullVal, VariantTypeSize(number.vt));
        return {tag, bits};
    }

    // One or two dimensions can travel; more are refused. A null array becomes the empty value.
    std::optional<KZybIpcVar> encodeArray(const SAFEARRAY* array, int depth)
    {
        std::array<std::int32_t, 2> indices{};
        if (SafeArrayGetDim(array) > indices.size())
            return std::nullopt;
        return array ? encodeDimension(*array, indices, 0, depth) : KZybIpcVar();
    }

    // Recurses once per dimension and reads an element when all indices are set, so an array of 2
    // by 3 becomes a list of two lists of three. The lower bound is added to reach the elements
    // but is not sent: an array indexed from 1 comes back indexed from 0.
    std::optional<KZybIpcVar> encodeDimension(const SAFEARRAY& array, std::span<std::int32_t> indices,
                                              std::size_t dimension, int depth)
    {
        if (dimension == array.rgsabound.size()) {
            ScopedVariant element;
            return SUCCEEDED(SafeArrayGetElement(&array, indices.data(), &element)) ? encode(element, depth)
                                                                                    : std::nullopt;
        }

        const SAFEARRAYBOUND bound = array.rgsabound[dimension];
        std::vector<KZybIpcVar> items;
        for (std::uint32_t offset = 0; offset < bound.cElements; ++offset) {
            indices[dimension] = static_cast<std::int32_t>(bound.lLbound + offset);
            std::optional item = encodeDimension(array, indices, dimension + 1, depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return KZybIpcVar::ListOf(std::move(items));
    }

    const ObjectEncoder& m_encodeObject;
    IpcRefusal m_refusal = IpcRefusal::NotPlain;
};

class Decoder
{
public:
    explicit Decoder(const ObjectDecoder& decodeObject) : m_decodeObject(decodeObject) {}

    // Kinds without a branch here, such as Bytes and Handle, leave the result as it was and still
    // succeed, as does an object when there is no decoder for it. A decoder that answers null
    // makes the whole value fail.
    bool decode(const KZybIpcVar& value, KJSVariant& result)
    {
        const ValueType tag = value.Type();
        if (tag == ValueType::List)
            return decodeList(value.Items(), result);

        if (tag == ValueType::Bool) {
            result.SetBool(value.ToBool());
        } else if (isNumber(tag)) {
            result.SetUInt(value.Bits(), FromTypeTag(tag));
        } else if (tag == ValueType::String) {
            result.SetString(value.Text());
        } else if (tag == ValueType::Object && m_decodeObject) {
            result.SetObject(m_decodeObject(value.GetObject()));
            return result.punkVal != nullptr;
        }
        return true;
    }

private:
    // An item that is no list is a row of one.
    static std::span<const KZybIpcVar> rowOf(const KZybIpcVar& item)
    {
        return item.Type() == ValueType::List ? item.Items() : std::span(&item, 1);
    }

    // The first item decides the shape. If it is a list, the result has two dimensions and is as
    // wide as the longest row: [[1, 2], [3]] gives 2 by 2 with the last cell empty. Otherwise it
    // has one, and a later list becomes an array within its cell.
    bool decodeList(std::span<const KZybIpcVar> items, KJSVariant& result)
    {
        const bool isTable = items.front().Type() == ValueType::List;
        const auto cellsOf = [&](const KZybIpcVar& item) {
            return isTable ? rowOf(item) : std::span(&item, 1);
        };
        std::size_t columns = 0;
        for (const KZybIpcVar& item : items)
            columns = std::max(columns, cellsOf(item).size());
        // The budget covers nested arrays too. 2000 items of which one is a row of 3000 would need
        // 6,000,000 cells and are refused, as the limit is 4,194,304.
        if (items.size() * columns > m_cellsLeft)
            return false;
        m_cellsLeft -= items.size() * columns;

        const SAFEARRAYBOUND bounds[] = {{static_cast<std::uint32_t>(items.size())},
                                         {static_cast<std::uint32_t>(columns)}};
        UniqueSafeArray array(SafeArrayCreate(VT_VARIANT, isTable ? 2 : 1, bounds));
        if (!array)
            return false;
        const std::span elements = SafeArrayElements<VARIANT>(array.get());
        for (std::size_t row = 0; row < items.size(); ++row) {
            const std::span cells = cellsOf(items[row]);
            for (std::size_t column = 0; column < cells.size(); ++column) {
                KJSVariant element;
                if (!decode(cells[column], element))
                    return false;
                // The first index varies fastest in a SAFEARRAY: with 2 rows and 3 columns, row 1
                // of column 2 is element 2 * 2 + 1 = 5.
                element.MoveToVariant(&elements[column * items.size() + row]);
            }
        }
        result.SetArray(std::move(array));
        return true;
    }

    const ObjectDecoder& m_decodeObject;
    // More than a message can hold. Padding could otherwise square the size of what the peer sent.
    std::size_t m_cellsLeft = 1 << 22;
};

} // namespace

// The refusal is written only on failure, so it must not be read after a success.
std::optional<KZybIpcVar> ToIpcVar(const VARIANT& value, const ObjectEncoder& encodeObject,
                                   IpcRefusal* refusal)
{
    Encoder encoder(encodeObject);
    std::optional encoded = encoder.encode(value, 0);
    if (!encoded && refusal)
        *refusal = encoder.refusal();
    return encoded;
}

// Each call has its own Decoder, and with it a fresh budget of cells.
std::optional<KJSVariant> FromIpcVar(const KZybIpcVar& value, const ObjectDecoder& decodeObject)
{
    KJSVariant result;
    return Decoder(decodeObject).decode(value, result) ? std::optional(std::move(result)) : std::nullopt;
}

ValueType ToTypeTag(VARTYPE type)
{
    const auto* const pair = std::ranges::find(kTypePairs, type, &TypePair::type);
    return pair != std::end(kTypePairs) ? pair->tag : ValueType::Empty;
}

// Answers VT_EMPTY for a tag outside the table.
VARTYPE FromTypeTag(ValueType tag)
{
    const auto* const pair = std::ranges::find(kTypePairs, tag, &TypePair::tag);
    return pair != std::end(kTypePairs) ? pair->type : VT_EMPTY;
}

} // namespace zybipc
