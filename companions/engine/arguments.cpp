/*
 * Carries arguments between scripts and native code, in both directions, with by-reference
 * arguments boxed as objects. For a native callee, NativeArguments fills its slots on
 * construction, the callee works on block(), and writeBack() has to follow the call. CallScript
 * does the reverse in one go: it boxes the references, calls the function and stores what the
 * boxes then hold.
 */
#include "arguments.h"

#include "realm.h"

namespace {

v8::Local<v8::String> valueName(Realm& realm)
{
    return v8::String::NewFromUtf8Literal(realm.isolate(), "value", v8::NewStringType::kInternalized);
}

// An object with more properties than "value" is just an object.
bool isReference(Realm& realm, v8::Local<v8::Object> object)
{
    // The proxy test comes first, because the look-ups after it could run a proxy's traps.
    return !object->IsProxy() && Check(object->HasRealNamedProperty(realm.context(), valueName(realm)))
           && Check(object->GetOwnPropertyNames(realm.context()))->Length() == 1;
}

bool isReference(const VARIANT& value)
{
    // VT_BYREF alone names no type to read or write through, so it does not count.
    return value.vt != VT_BYREF && (value.vt & (VT_BYREF | VT_RESERVED)) == VT_BYREF && value.byref;
}

void assignThrough(Realm& realm, const VARIANT& reference, KJSVariant value)
{
    const VARTYPE type = reference.vt & ~VT_BYREF;
    if (type == VT_VARIANT)
        return value.MoveToVariant(reference.pvarVal);
    // The conversion comes before the target is touched, so a value that does not fit leaves the
    // old one in place.
    if (FAILED(value.ChangeType(type)))
        Fail(realm.isolate(), u"The value does not fit the argument's type", v8::Exception::TypeError);

    // What was there ends up in `exchanged`, which frees it.
    ScopedVariant exchanged;
    value.MoveToVariant(&exchanged);
    // An array is held by pointer, whatever its elements are. For a VT_I2 target just two bytes
    // are swapped, and the memory beside it stays as it was.
    const std::size_t size = IsArrayType(type) ? sizeof(void*) : VariantTypeSize(type);
    auto* const target = static_cast<std::byte*>(reference.byref);
    std::swap_ranges(target, target + size, reinterpret_cast<std::byte*>(&exchanged.llVal));
}

} // namespace

NativeArguments::NativeArguments(Realm& realm, const v8::FunctionCallbackInfo<v8::Value>& call, bool loose,
                                 WideBigInt wide)
    : m_realm(realm), m_values(call.Length())
{
    // The slot runs ahead of the index once options are expanded. With loose arguments, ({a: 1, b:
    // 2}, 5) puts the object in slot 0, a, 1, b and 2 in slots 1 to 4, and 5 in slot 5.
    for (int index = 0, slot = 0; index < call.Length(); ++index, ++slot) {
        if (StoreNumber(call[index], m_values[slot]))
            continue;
        m_values[slot] = ToNative(realm, call[index], loose ? BufferAs::Bytes : BufferAs::Object, wide);
        if (m_values[slot].vt != kOpaqueKind || !call[index]->IsObject() || call[index]->IsFunction())
            continue;

        const auto object = call[index].As<v8::Object>();
        if (isReference(realm, object)) {
            m_values[slot] = ToNative(realm, Check(object->Get(realm.context(), valueName(realm))),
                                      BufferAs::Object, wide);
            // The slot is recorded, not the index, so that writeBack() finds the value after an
            // expansion too.
            m_references.emplace_back(slot, object);
        } else if (loose && !object->IsArrayBufferView()) {
            slot = expandOptions(object, slot);
        }
    }
}

void NativeArguments::writeBack(int index, v8::Local<v8::Object> object)
{
    Check(object->Set(m_realm.context(), valueName(m_realm), ToScript(m_realm, m_values[index])));
}

// The slots after `slot` are still empty, so new ones may be added at the end.
int NativeArguments::expandOptions(v8::Local<v8::Object> options, int slot)
{
    const v8::Local<v8::Context> context = m_realm.context();
    const v8::Local<v8::Array> names = Check(options->GetOwnPropertyNames(context));
    for (std::uint32_t index = 0; index < names->Length(); ++index) {
        const v8::Local<v8::Value> name = Check(names->Get(context, index));
        for (const v8::Local<v8::Value> item : {name, Check(options->Get(context, name))}) {
            // Appending may move the buffer, so slots are reached by index and no reference to one
            // is held across this.
            m_values.append(KJSVariant());
            m_values[++slot] = ToNative(m_realm, item, BufferAs::Bytes);
        }
    }
    return slot;
}

v8::Local<v8::Value> CallScript(Realm& realm, v8::Local<v8::Function> function, v8::Local<v8::Value> receiver,
                                VARIANT* arguments, int count)
{
    const v8::Local<v8::Context> context = realm.context();
    // A null pointer or a negative count gives a call without arguments.
    const std::span given(arguments, arguments ? std::max(count, 0) : 0);
    std::vector<v8::Local<v8::Value>> values;
    for (const VARIANT& argument : given) {
        values.push_back(ToScript(realm, argument));
        if (isReference(argument)) {
            const v8::Local<v8::Object> box = v8::Object::New(realm.isolate());
            // The exchange puts the plain value into the box and the box into the argument list.
            Check(box->CreateDataProperty(context, valueName(realm), std::exchange(values.back(), box)));
        }
    }

    const auto result =
        Check(function->Call(context, receiver, static_cast<int>(values.size()), values.data()));
    for (std::size_t index = 0; index < given.size(); ++index) {
        if (isReference(given[index])) {
            // The box is still in `values`, so a script's arg.value = 5 reaches the caller, while
            // arg = 5 only changes its own parameter.
            const auto left = Check(values[index].As<v8::Object>()->Get(context, valueName(realm)));
            assignThrough(realm, given[index], ToNative(realm, left));
        }
    }
    return result;
}
