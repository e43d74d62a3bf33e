#pragma once

#include <com/safe_array.h>
#include <com/variant.h>

#include <memory>

// The engine's own kinds of value. The library copies them and converts none. What they point to is kept
// alive by the value's owner.
namespace EngineKind {
inline constexpr VARTYPE First = 0x8001;
inline constexpr VARTYPE Last = 0x800F;
// Points to two 32-bit words, a count n and a length L, that begin 4 + n * (2 * L + 6) bytes.
inline constexpr VARTYPE DataBlock = 0x8007;
// Points to zero-terminated UTF-16.
inline constexpr VARTYPE Text = 0x800D;
// With Text, the kinds whose owner goes as soon as the value is cleared.
inline constexpr VARTYPE OwnedA = 0x8002;
inline constexpr VARTYPE OwnedB = 0x8003;
inline constexpr VARTYPE OwnedC = 0x800E;
} // namespace EngineKind

constexpr bool IsEngineKind(VARTYPE type)
{
    return type >= EngineKind::First && type <= EngineKind::Last;
}

// The value of every script call: a VARIANT, and a shared owner through which copies share their text.
// Arrays are copied deeply. A BSTR written straight into `bstrVal` stays the writer's.
//
// When text cannot be allocated, the value becomes VT_ERROR with E_OUTOFMEMORY.
class ZODAR_API KJSVariant : public VARIANT
{
public:
    using Deleter = void (*)(void*);

    KJSVariant() = default;
    KJSVariant(const KJSVariant& source);
    KJSVariant(KJSVariant&& source) noexcept;
    ~KJSVariant() { Clear(); }
    KJSVariant& operator=(const KJSVariant& source);
    KJSVariant& operator=(KJSVariant&& source) noexcept;
    KJSVariant& operator=(const char16_t* text);

    HRESULT Clear();
    // Copies the VARIANT part. Text is shared when this value's owner owns it already, else duplicated.
    HRESULT CopyValue(const VARIANT& source);
    // Takes over what a plain VARIANT holds, and leaves it empty.
    void MoveFrom(VARIANT& source);
    // Hands the value to a plain VARIANT, and becomes empty. A DataBlock arrives as a copy, for free().
    void MoveToVariant(VARIANT* target);

    // A null text is the empty one, held as a null BSTR.
    void AssignString(const char16_t* text, std::uint32_t length);
    // A negative length: up to the first zero.
    void SetString(const char16_t* text, int length);
    void SetString(QStringView text);
    void SetOwned(void* data, Deleter deleter);
    void SetI4(std::int32_t value) { SetInt(value, VT_I4); }
    void SetInt(std::int64_t value, VARTYPE type);
    void SetUInt(std::uint64_t value, VARTYPE type);
    // Any value but zero is stored as VARIANT_TRUE, so a bool serves.
    void SetBool(VARIANT_BOOL value) { SetInt(value ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL); }
    void SetDouble(double value, VARTYPE type = VT_R8);
    // As VT_UNKNOWN, with a reference of its own.
    void SetObject(IUnknown* object);
    // As VT_ARRAY with the array's element type. A null array counts as memory being short.
    void SetArray(UniqueSafeArray array);

    // Converts `source`, or this value, into this value. A failure changes nothing.
    HRESULT ChangeType(VARTYPE wanted, const VARIANT* source = nullptr);
    // Whether the value fits the type; it is converted in place where that makes it fit.
    bool CanCoerceTo(VARTYPE wanted);

    // These convert in place, and answer zero or null when they cannot.
    const char16_t* ToString();
    // ToString() with zero units kept. Valid while the value is unchanged.
    QStringView ToStringView();
    QString ToQString() { return ToStringView().toString(); }
    // Lent.
    IUnknown* ToUnknown();
    std::int32_t ToI4() { return convertTo(VT_I4) ? lVal : 0; }
    std::int64_t ToInt64() { return convertTo(VT_I8) ? llVal : 0; }
    double ToDouble() { return convertTo(VT_R8) ? dblVal : 0; }
    VARIANT_BOOL ToVariantBool() { return convertTo(VT_BOOL) ? boolVal : VARIANT_FALSE; }
    bool ToBool() { return ToVariantBool() != VARIANT_FALSE; }

    // These look at the base type only, so they hold for arrays and references of it too.
    bool IsInteger() const;
    bool IsFloat() const;
    bool IsString() const;

private:
    bool convertTo(VARTYPE type) { return vt == type || SUCCEEDED(ChangeType(type)); }
    void adoptText(BSTR text);
    void setOutOfMemory();

    std::shared_ptr<void> m_owner;
};
