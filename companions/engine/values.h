#pragma once

// Values between JavaScript and the library. What cannot cross is an exception for the script.

#include "v8_support.h"

#include <zodar/script_call.h>

class Realm;

// A function, or an object of no other kind. It holds the handle of a Pin, which the owner of the value, or
// of the array around it, keeps.
inline constexpr VARTYPE kOpaqueKind = EngineKind::OwnedA;

// How an ArrayBuffer arrives: as an IJsArrayBuffer over the script's memory, or as a copy in an array.
enum class BufferAs { Object, Bytes };

// How a BigInt that 64 bits cannot hold arrives: refused, as a callee that computes with it must not get
// less; as its decimal digits, for one that prints it; or as the engine's own value, for a result that only
// the engine shows again.
enum class WideBigInt { Refused, Digits, Kept };

// The most frequent argument needs no owner and no moving. `target` is empty; false for any other value.
inline bool StoreNumber(v8::Local<v8::Value> value, VARIANT& target)
{
    if (!value->IsNumber())
        return false;
    if (value->IsInt32())
        target = {.vt = VT_I4, .llVal = value.As<v8::Int32>()->Value()};
    else
        target = {.vt = VT_R8, .dblVal = value.As<v8::Number>()->Value()};
    return true;
}

KJSVariant ToNative(Realm& realm, v8::Local<v8::Value> value, BufferAs buffers = BufferAs::Object,
                    WideBigInt wide = WideBigInt::Refused);
// `type` is that of an object, where the callee has given it.
v8::Local<v8::Value> ToScript(Realm& realm, const VARIANT& value, JSApiObject type = {});

// Throws the library's text for a failure of `name`.
[[noreturn]] void FailWith(Realm& realm, HRESULT status, const char16_t* name);
// After a native call: throws the text that it left in `error`, else that of a failing status.
void CheckOutcome(Realm& realm, HRESULT status, const char16_t* name, KJSVariant& error);
