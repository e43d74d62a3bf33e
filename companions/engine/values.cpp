/*
 * Converts values between scripts and VARIANTs, and turns the outcome of native calls into script
 * errors. ToNative runs a NativeConverter, which walks a value recursively and collects pins for
 * what native code can hold only by handle; the result then owns those pins. ToScript switches on
 * the variant's type, and its helpers for arrays, references and other numeric types call back
 * into it. Refusals leave as ScriptFailed with a V8 exception pending, so callers must let it
 * unwind to the nearest callback or call into V8.
 */
#include "values.h"

#include "realm.h"
#include "script_buffer.h"

#include <cmath>

namespace {

// 2^53 - 1, the end of the range in which a double tells every integer from its neighbours: 2^53 +
// 1 would turn into 2^53.
constexpr std::int64_t kMaxSafeInteger = (std::int64_t{1} << 53) - 1;
// Sparse arrays, and arrays that share their rows, are far larger here than in the script.
constexpr std::size_t kMaxElements = std::size_t{1} << 26;
// Each level of nesting puts another store and storeArray on the native stack, so this bounds the
// recursion. The 201st level is refused.
constexpr std::size_t kMaxNesting = 200;

// Converts one value, with all that it contains.
class NativeConverter
{
public:
    NativeConverter(Realm& realm, BufferAs buffers, WideBigInt wide)
        : m_realm(realm), m_buffers(buffers), m_wide(wide)
    {}

    KJSVariant convert(v8::Local<v8::Value> value)
    {
        // If store throws halfway, this releases what has been converted so far.
        ScopedVariant plain;
        store(value, plain);
        KJSVariant result;
        result.MoveFrom(plain);
        // The opaque handles inside the result mean something only while their pins live, so the
        // pins move to the heap and are deleted together with the result.
        if (!m_pins.empty()) {
            result.SetOwned(std::make_unique<Pins>(std::move(m_pins)).release(),
                            [](void* pins) { std::default_delete<Pins>()(static_cast<Pins*>(pins)); });
        }
        return result;
    }

private:
    using Pins = std::vector<Pin>;

    // `target` is empty, and owns what it gets even if the rest fails.
    void store(v8::Local<v8::Value> value, VARIANT& target)
    {
        // What no branch claims, such as a function, a plain object or a typed array other than
        // Uint8Array, is pinned and travels as a handle. ToScript turns that handle back into the
        // same value.
        if (StoreNumber(value, target))
            return;
        if (value->IsString())
            storeText(value.As<v8::String>(), target);
        else if (value->IsNullOrUndefined())
            target.vt = value->IsNull() ? VT_NULL : VT_EMPTY;
        else if (value->IsBoolean())
            target = {.vt = VT_BOOL, .llVal = value->IsTrue() ? VARIANT_TRUE : VARIANT_FALSE};
        else if (value->IsBigInt())
            storeBigInt(value, target);
        else if (value->IsExternal())
            target = {.vt = VT_BYREF, .byref = value.As<v8::External>()->Value()};
        else if (value->IsObject() && m_realm.runtime().types().isNativeObject(value.As<v8::Object>()))
            VariantCopy(&target, &NativeObjects::valueAt(value.As<v8::Object>()));
        else if (value->IsArray())
            storeArray(value.As<v8::Array>(), target);
        else if (value->IsDate())
            storeDate(value.As<v8::Date>()->ValueOf(), target);
        else if (value->IsUint8Array())
            storeBytes(value.As<v8::Uint8Array>(), target);
        else if (value->IsArrayBuffer())
            storeBuffer(value.As<v8::ArrayBuffer>(), target);
        else
            target = {.vt = kOpaqueKind, .ullVal = m_pins.emplace_back(m_realm, value).handle()};
    }

    void storeText(v8::Local<v8::String> text, VARIANT& target) const
    {
        // Allocates the units uninitialized, with a terminator after them. The target owns the
        // string before it is filled.
        target = {.vt = VT_BSTR, .bstrVal = SysAllocStringLen(nullptr, text->Length())};
        if (!target.bstrVal)
            refuse(u"The text is too long");
        text->Write(m_realm.isolate(), reinterpret_cast<std::uint16_t*>(target.bstrVal), 0, text->Length(),
                    v8::String::NO_NULL_TERMINATION);
    }

    void storeBigInt(v8::Local<v8::Value> value, VARIANT& target)
    {
        const auto number = value.As<v8::BigInt>();
        bool exact = false;
        // Signed is tried first, so -1 becomes VT_I8, while 2^63 fits only the second attempt and
        // becomes VT_UI8. 2^64 fits neither and is left to m_wide. The round trip may change the
        // type: 5n goes out as VT_I8 and comes back as the Number 5.
        target = {.vt = VT_I8, .llVal = number->Int64Value(&exact)};
        if (!exact)
            target = {.vt = VT_UI8, .ullVal = number->Uint64Value(&exact)};
        if (exact)
            return;
        switch (m_wide) {
        case WideBigInt::Refused:
            refuse(u"The BigInt does not fit in 64 bits");
        case WideBigInt::Digits:
            return storeText(Check(number->ToString(m_realm.context())), target);
        case WideBigInt::Kept:
            target = {.vt = kOpaqueKind, .ullVal = m_pins.emplace_back(m_realm, value).handle()};
        }
    }

    // A DATE belongs to no time zone; it shows what the user's clock shows.
    void storeDate(double milliseconds, VARIANT& target) const
    {
        const std::optional<DATE> date =
            m_realm.runtime().localTime().dateOf(m_realm.isolate(), milliseconds);
        if (!date)
            refuse(u"The date is invalid or outside the years 100 to 9999");
        target = {.vt = VT_DATE, .date = *date};
    }

    void storeArray(v8::Local<v8::Array> array, VARIANT& target)
    {
        // Only the arrays around this one are compared, so a real cycle is refused, but [row, row]
        // is allowed and converts the row twice.
        if (std::ranges::find(m_enclosing, array) != m_enclosing.end())
            Fail(m_realm.isolate(), u"The array contains itself", v8::Exception::TypeError);
        // The total runs over all levels and never goes down: [[1, 2], [3, 4]] counts 2 + 2 + 2 =
        // 6. It is checked before anything is allocated, so a sparse array of length 100,000,000
        // fails at once.
        m_elementCount += array->Length();
        if (m_enclosing.size() == kMaxNesting || m_elementCount > kMaxElements)
            refuse(u"The array is too large or nested too deeply");

        m_enclosing.push_back(array);
        std::uint32_t index = 0;
        // The target owns the array before its elements are filled, so a failure inside leaks
        // nothing. Get may run a script's getter that changes the length, but the loop keeps to
        // the count allocated here; an index that is gone reads as undefined and becomes VT_EMPTY.
        for (VARIANT& element : SafeArrayElements<VARIANT>(allocate(VT_VARIANT, array->Length(), target))) {
            // Keeps handles from piling up over a long array. A nested array's handle in
            // m_enclosing belongs to this scope, which closes only after that array has been
            // popped.
            const v8::HandleScope handles(m_realm.isolate());
            store(Check(array->Get(m_realm.context(), index++)), element);
        }
        m_enclosing.pop_back();
    }

    void storeBytes(v8::Local<v8::Uint8Array> bytes, VARIANT& target) const
    {
        // Copies just the part that the view covers. The bytes come back to a script as an
        // ArrayBuffer, not as a Uint8Array.
        bytes->CopyContents(allocate(VT_UI1, bytes->ByteLength(), target)->pvData, bytes->ByteLength());
    }

    void storeBuffer(v8::Local<v8::ArrayBuffer> buffer, VARIANT& target) const
    {
        if (buffer->ByteLength() > std::numeric_limits<std::uint32_t>::max())
            refuse(u"The ArrayBuffer is too large");
        // Bytes are a snapshot, whereas the object shares the script's memory, so later writes
        // show on both sides. detach() hands its reference to the target.
        if (m_buffers == BufferAs::Bytes)
            storeBytes(v8::Uint8Array::New(buffer, 0, buffer->ByteLength()), target);
        else
            target = {.vt = VT_UNKNOWN, .punkVal = BufferToNative(m_realm, buffer).detach()};
    }

    SAFEARRAY* allocate(VARTYPE type, std::size_t count, VARIANT& target) const
    {
        // The count is tested before it is narrowed to 32 bits, as it would otherwise wrap to a
        // smaller array.
        SAFEARRAY* const array =
            std::in_range<std::uint32_t>(count) ? SafeArrayCreateVector(type, 0, count) : nullptr;
        if (!array)
            refuse(u"The array is too large");
        target = {.vt = static_cast<VARTYPE>(VT_ARRAY | type), .parray = array};
        return array;
    }

    [[noreturn]] void refuse(QStringView text) const
    {
        Fail(m_realm.isolate(), text, v8::Exception::RangeError);
    }

    Realm& m_realm;
    BufferAs m_buffers;
    WideBigInt m_wide;
    Pins m_pins;
    std::vector<v8::Local<v8::Array>> m_enclosing;
    // Elements of all arrays met so far, counting a shared row each time it is met.
    std::size_t m_elementCount = 0;
};

v8::Local<v8::Value> dateToScript(Realm& realm, DATE date)
{
    return Check(v8::Date::New(realm.context(), realm.runtime().localTime().momentOf(realm.isolate(), date)));
}

// The part of an array whose first indices are given: its elements, or its rows.
v8::Local<v8::Value> rowsToScript(Realm& realm, const SAFEARRAY& array, std::vector<std::int32_t>& indices)
{
    v8::EscapableHandleScope handles(realm.isolate());
    // One index per dimension has been chosen, so this is an element. A 2 by 3 array goes from {}
    // to {0} to {0, 0}, and ends up as two rows of three.
    if (indices.size() == array.rgsabound.size()) {
        ScopedVariant element;
        if (FAILED(SafeArrayGetElement(&array, indices.data(), &element)))
            throw std::bad_alloc();
        return handles.Escape(ToScript(realm, element));
    }

    const SAFEARRAYBOUND bound = array.rgsabound[indices.size()];
    std::vector<v8::Local<v8::Value>> items;
    items.reserve(bound.cElements);
    for (std::uint32_t offset = 0; offset < bound.cElements; ++offset) {
        // Lower bounds are dropped in the script: indices 1 to 3 become 0 to 2. The sum is made in
        // 64 bits because a negative bound and an unsigned offset would not mix in 32.
        indices.push_back(static_cast<std::int32_t>(std::int64_t{bound.lLbound} + offset));
        items.push_back(rowsToScript(realm, array, indices));
        indices.pop_back();
    }
    return handles.Escape(v8::Array::New(realm.isolate(), items.data(), items.size()));
}

v8::Local<v8::Value> arrayToScript(Realm& realm, const SAFEARRAY* array)
{
    if (SafeArrayGetDim(array) == 0)
        return v8::Array::New(realm.isolate());
    // A byte vector is copied in one block, so the element limit below does not apply to it.
    if (array->vt == VT_UI1 && SafeArrayGetDim(array) == 1)
        return CopyToBuffer(realm, array->pvData, array->count);
    if (array->count > kMaxElements)
        Fail(realm.isolate(), u"The array is too large", v8::Exception::RangeError);
    std::vector<std::int32_t> indices;
    return rowsToScript(realm, *array, indices);
}

v8::Local<v8::Value> objectToScript(Realm& realm, const VARIANT& value, JSApiObject type)
{
    // Asked before wrapping, so that a buffer that came from a script returns as its ArrayBuffer
    // and not as a wrapped native object.
    if (const ComPtr<IJsArrayBuffer> buffer = Query<IJsArrayBuffer>(value.punkVal))
        return BufferToScript(realm, *buffer);
    return realm.objects().wrap(value, type);
}

// What is left: arrays, references and the other numeric types.
v8::Local<v8::Value> otherToScript(Realm& realm, const VARIANT& value, JSApiObject type)
{
    if (IsArrayType(value.vt))
        return arrayToScript(realm, value.parray);
    if (value.vt & VT_RESERVED)
        return v8::Undefined(realm.isolate());

    // A reference is replaced by a copy of what it points to, and another number by a double: a
    // VT_I2 of 5 becomes VT_R8 5.0. ToScript then takes the plain value. What cannot be converted
    // becomes undefined, without an exception.
    ScopedVariant plain;
    const HRESULT result =
        value.vt & VT_BYREF ? VariantCopyInd(&plain, &value) : VariantChangeType(&plain, &value, VT_R8);
    return SUCCEEDED(result) ? ToScript(realm, plain, type) : v8::Undefined(realm.isolate()).As<v8::Value>();
}

} // namespace

KJSVariant ToNative(Realm& realm, v8::Local<v8::Value> value, BufferAs buffers, WideBigInt wide)
{
    return NativeConverter(realm, buffers, wide).convert(value);
}

v8::Local<v8::Value> ToScript(Realm& realm, const VARIANT& value, JSApiObject type)
{
    v8::Isolate* const isolate = realm.isolate();
    switch (value.vt) {
    case VT_EMPTY:
        return v8::Undefined(isolate);
    case VT_NULL:
        return v8::Null(isolate);
    case VT_BOOL:
        return v8::Boolean::New(isolate, value.boolVal != VARIANT_FALSE);
    case VT_ERROR:
        // This code stands for an argument that was left out. Any other code reaches the script as
        // a signed number, E_FAIL as -2147467259.
        if (value.scode == DISP_E_PARAMNOTFOUND)
            return v8::Undefined(isolate);
        [[fallthrough]];
    case VT_HRESULT:
    case VT_I4:
        return v8::Integer::New(isolate, value.lVal);
    case VT_UI4:
        return v8::Integer::NewFromUnsigned(isolate, value.ulVal);
    case VT_R8:
        return v8::Number::New(isolate, value.dblVal);
    case VT_I8:
        // 2^53 - 1 still becomes a Number, and 2^53 a BigInt. VT_UI8 below gives a BigInt even for
        // small values.
        if (value.llVal < -kMaxSafeInteger || value.llVal > kMaxSafeInteger)
            return v8::BigInt::New(isolate, value.llVal);
        return v8::Number::New(isolate, static_cast<double>(value.llVal));
    case VT_UI8:
        return v8::BigInt::NewFromUnsigned(isolate, value.ullVal);
    case VT_BSTR:
        return ToV8(isolate, BstrView(value.bstrVal));
    case VT_LPWSTR:
    case EngineKind::Text:
        return ToV8(isolate, value.bstrVal);
    case VT_LPSTR:
        return ToV8(isolate, QString::fromUtf8(static_cast<const char*>(value.byref)));
    case VT_DATE:
        return dateToScript(realm, value.date);
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return objectToScript(realm, value, type);
    case VT_BYREF: // a handle, which a script can only pass on
        return v8::External::New(isolate, value.byref);
    case kOpaqueKind:
        // Gives undefined when the handle was pinned in another realm.
        return Pin::find(realm, value.ullVal);
    default:
        return otherToScript(realm, value, type);
    }
}

void FailWith(Realm& realm, HRESULT status, const char16_t* name)
{
    KJSVariant error;
    realm.runtime().service().ReportError(status, name, &error);
    Fail(realm.isolate(), error.ToStringView());
}

void CheckOutcome(Realm& realm, HRESULT status, const char16_t* name, KJSVariant& error)
{
    // An exception would take the place of the stop, and the script could catch it.
    if (realm.runtime().isStopping())
        throw ScriptFailed();
    // A call can report an error and still return a success status, so both must be clear. After
    // this, a failure code in the error comes first, then its text, then the status: S_OK with the
    // text "Bad" throws "Bad". An error with no text and a success status passes.
    if (error.vt == VT_EMPTY && SUCCEEDED(status))
        return;
    if (error.vt == VT_ERROR && FAILED(error.scode))
        FailWith(realm, error.scode, name);
    if (!error.ToStringView().isEmpty())
        Fail(realm.isolate(), error.ToStringView());
    if (FAILED(status))
        FailWith(realm, status, name);
}
