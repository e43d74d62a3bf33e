/*
 * Implements a VARIANT that carries a shared owner beside its bits. m_owner keeps text alive, so
 * copies of a string can share one buffer, while objects and arrays follow the ordinary VARIANT
 * rules. Setters clear the old value before they write the new one. Conversions happen in place,
 * so a getter such as ToString can change the type held. Running out of memory while storing text
 * or an array leaves a VT_ERROR value.
 */
#include <zodar/script_value.h>

#include <com/dispatch.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Memory of these types belongs to m_owner, so Clear lets the owner go and skips VariantClear,
// which would free a BSTR a second time.
bool ownerGoesWithValue(VARTYPE type)
{
    return type == VT_BSTR || type == EngineKind::Text || type == EngineKind::OwnedA
           || type == EngineKind::OwnedB || type == EngineKind::OwnedC;
}

bool holdsObject(const VARIANT& value)
{
    return value.vt == VT_UNKNOWN || value.vt == VT_DISPATCH;
}

// The size comes from the block's head: first words of 3 and 5 give 4 + 3 * (2 * 5 + 6) = 52
// bytes. The second word is read only when the first is positive; otherwise the block counts as 4
// bytes.
void* copyDataBlock(const void* block)
{
    constexpr std::size_t kCountSize = 4;
    constexpr std::size_t kEntryOverhead = 6;

    const auto* const words = static_cast<const std::int32_t*>(block);
    std::size_t size = kCountSize;
    if (words[0] > 0)
        size += words[0] * (sizeof(char16_t) * std::max(words[1], 0) + kEntryOverhead);
    void* const copy = std::malloc(size);
    return copy ? std::memcpy(copy, block, size) : nullptr;
}

} // namespace

// NOLINTNEXTLINE(bugprone-copy-constructor-init): copying the bits would share what the source owns
KJSVariant::KJSVariant(const KJSVariant& source) : VARIANT(), m_owner(source.m_owner)
{
    // m_owner is shared already, so CopyValue recognises text that it holds and shares it without
    // a new string.
    if (FAILED(CopyValue(source)))
        setOutOfMemory();
}

KJSVariant::KJSVariant(KJSVariant&& source) noexcept
    : VARIANT(std::exchange<VARIANT>(source, {})), m_owner(std::move(source.m_owner))
{}

KJSVariant& KJSVariant::operator=(const KJSVariant& source)
{
    if (this != &source)
        *this = KJSVariant(source);
    return *this;
}

KJSVariant& KJSVariant::operator=(KJSVariant&& source) noexcept
{
    KJSVariant taken(std::move(source));
    std::swap<VARIANT>(*this, taken);
    m_owner.swap(taken.m_owner);
    return *this;
}

KJSVariant& KJSVariant::operator=(const char16_t* text)
{
    SetString(text, -1);
    return *this;
}

HRESULT KJSVariant::Clear()
{
    if (vt == VT_EMPTY)
        return S_OK;
    // Every argument of every call ends here, and most are plain numbers.
    if (vt <= VT_DATE) {
        static_cast<VARIANT&>(*this) = {};
        return S_OK;
    }
    if (!ownerGoesWithValue(vt))
        return VariantClear(this);
    static_cast<VARIANT&>(*this) = {};
    m_owner.reset();
    return S_OK;
}

HRESULT KJSVariant::CopyValue(const VARIANT& source)
{
    if (&source == this)
        return S_OK;
    // Text that m_owner does not hold is copied, as nothing here tells how long the source will
    // keep it.
    if (source.vt == VT_BSTR && source.bstrVal != m_owner.get()) {
        AssignString(source.bstrVal, SysStringLen(source.bstrVal));
        return vt == VT_BSTR ? S_OK : E_OUTOFMEMORY;
    }

    VARIANT copy;
    if (source.vt == VT_BSTR)
        copy = source;
    else if (const HRESULT result = VariantCopy(&copy, &source); FAILED(result))
        return result;
    // Clear resets m_owner when the old value is text, yet the copied bits may point to that same
    // text, so the owner is set aside meanwhile.
    std::shared_ptr<void> owner = std::move(m_owner);
    Clear();
    static_cast<VARIANT&>(*this) = copy;
    m_owner = std::move(owner);
    return S_OK;
}

// The source must own its BSTR outright, since m_owner will free it from now on. The source is
// left empty.
void KJSVariant::MoveFrom(VARIANT& source)
{
    const VARIANT taken = std::exchange(source, {});
    if (taken.vt == VT_BSTR)
        return adoptText(taken.bstrVal);
    Clear();
    static_cast<VARIANT&>(*this) = taken;
    m_owner.reset();
}

void KJSVariant::MoveToVariant(VARIANT* target)
{
    if (FAILED(VariantClear(target)))
        return;

    *target = std::exchange<VARIANT>(*this, {});
    const bool isText = target->vt == VT_BSTR;
    if (!(isText || target->vt == EngineKind::DataBlock) || !target->byref)
        return;

    // A plain VARIANT has no owner beside it, so the target gets a copy of its own, made before
    // m_owner lets the original go.
    target->byref = isText ? SysAllocStringLen(target->bstrVal, SysStringLen(target->bstrVal))
                           : copyDataBlock(target->byref);
    m_owner.reset();
    if (!target->byref) {
        target->vt = VT_ERROR;
        target->scode = E_OUTOFMEMORY;
    }
}

void KJSVariant::AssignString(const char16_t* text, std::uint32_t length)
{
    // Copied before the old text goes: `text` may be part of it.
    char16_t* const copy = text ? SysAllocStringLen(text, length) : nullptr;
    if (text && length > 0 && !copy)
        setOutOfMemory();
    else
        adoptText(copy);
}

void KJSVariant::SetString(const char16_t* text, int length)
{
    const bool measure = text && length < 0;
    AssignString(text, measure ? std::char_traits<char16_t>::length(text) : length);
}

void KJSVariant::SetString(QStringView text)
{
    // A null view gives an empty BSTR, whereas a null pointer gives a null one.
    AssignString(text.isNull() ? u"" : text.utf16(), text.size());
}

// Sets the owner and not the value. Call Clear before it, as a later Clear could drop the new
// owner, then set vt and the pointer.
void KJSVariant::SetOwned(void* data, Deleter deleter)
{
    m_owner.reset(data, deleter);
}

void KJSVariant::SetInt(std::int64_t value, VARTYPE type)
{
    Clear();
    vt = type;
    // Writes all 64 bits whatever the type; a narrower field reads the low ones, so -1 as VT_I4
    // gives an lVal of -1.
    llVal = value;
}

void KJSVariant::SetUInt(std::uint64_t value, VARTYPE type)
{
    SetInt(static_cast<std::int64_t>(value), type);
}

void KJSVariant::SetDouble(double value, VARTYPE type)
{
    Clear();
    vt = type;
    dblVal = value;
}

void KJSVariant::SetObject(IUnknown* object)
{
    // Comes before Clear, which may release the last reference to this same object.
    if (object)
        object->AddRef();
    Clear();
    vt = VT_UNKNOWN;
    punkVal = object;
}

void KJSVariant::SetArray(UniqueSafeArray array)
{
    if (!array)
        return setOutOfMemory();
    Clear();
    vt = VT_ARRAY | array->vt;
    parray = array.release();
}

HRESULT KJSVariant::ChangeType(VARTYPE wanted, const VARIANT* source)
{
    if (!source && vt == wanted && !IsEngineKind(vt))
        return S_OK;
    // Every whole number that a script passes for a fraction comes this way.
    if (!source && vt == VT_I4 && wanted == VT_R8) {
        vt = VT_R8;
        dblVal = static_cast<double>(lVal);
        return S_OK;
    }
    if (IsEngineKind((source ? source : this)->vt))
        return DISP_E_TYPEMISMATCH;

    // Converted on the side, so a failure leaves the old value whole.
    VARIANT converted;
    const HRESULT result = VariantChangeType(&converted, source ? source : this, wanted);
    if (SUCCEEDED(result))
        MoveFrom(converted);
    return result;
}

// Tests by converting, so a yes can change the value: 7 asked for VT_BSTR has become the text "7".
// Arrays asked for as VT_SAFEARRAY and engine text asked for as a string pass unchanged.
bool KJSVariant::CanCoerceTo(VARTYPE wanted)
{
    if (vt == wanted)
        return true;
    const VARTYPE wantedBase = wanted & VT_TYPEMASK;
    if (wantedBase == VT_SAFEARRAY && ((vt & VT_TYPEMASK) == VT_SAFEARRAY || (vt & VT_ARRAY)))
        return true;
    if (vt == EngineKind::Text)
        return wantedBase == VT_BSTR;
    return SUCCEEDED(ChangeType(wanted));
}

const char16_t* KJSVariant::ToString()
{
    return vt == VT_LPWSTR || vt == EngineKind::Text || convertTo(VT_BSTR) ? bstrVal : nullptr;
}

QStringView KJSVariant::ToStringView()
{
    // Must come first, because it may change the vt tested next.
    const char16_t* const text = ToString();
    return vt == VT_BSTR ? BstrView(text) : QStringView(text);
}

IUnknown* KJSVariant::ToUnknown()
{
    const bool refers = vt == (VT_BYREF | VT_VARIANT) && pvarVal && holdsObject(*pvarVal);
    // Refers to this object and not to a copy, so after convertTo it shows the converted value.
    // The pointer returned carries no AddRef.
    const VARIANT& value = refers ? *pvarVal : *this;
    if (value.vt == VT_DISPATCH)
        return value.pdispVal;
    return refers || convertTo(VT_UNKNOWN) ? value.punkVal : nullptr;
}

// An engine kind's low bits are no base type.
bool KJSVariant::IsInteger() const
{
    const VARTYPE base = vt & VT_TYPEMASK;
    return !IsEngineKind(vt) && (base == VT_I2 || base == VT_I4 || (base >= VT_I1 && base <= VT_UINT));
}

bool KJSVariant::IsFloat() const
{
    // Masking drops the flags, so VT_BYREF | VT_R8 counts too; VT_CY and VT_DATE do not.
    const VARTYPE base = vt & VT_TYPEMASK;
    return !IsEngineKind(vt) && (base == VT_R4 || base == VT_R8);
}

bool KJSVariant::IsString() const
{
    const VARTYPE base = vt & VT_TYPEMASK;
    return !IsEngineKind(vt) && (base == VT_BSTR || base == VT_LPSTR || base == VT_LPWSTR);
}

// Takes ownership of `text`. Null is kept as a VT_BSTR, and m_owner is then reset by hand, as
// Clear leaves it alone after a number.
void KJSVariant::adoptText(BSTR text)
{
    Clear();
    if (text)
        SetOwned(text, [](void* owned) { SysFreeString(static_cast<BSTR>(owned)); });
    else
        m_owner.reset();
    vt = VT_BSTR;
    bstrVal = text;
}

void KJSVariant::setOutOfMemory()
{
    SetInt(E_OUTOFMEMORY, VT_ERROR);
}
