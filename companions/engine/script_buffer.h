#pragma once

#include "v8_support.h"

#include <com/com_ptr.h>
#include <zodar/script_object.h>

class Realm;

// The script's own bytes, which stay valid for as long as the result is held.
ComPtr<IJsArrayBuffer> BufferToNative(Realm& realm, v8::Local<v8::ArrayBuffer> buffer);
// The same buffer gives the same ArrayBuffer each time. A native buffer's bytes are copied, once.
v8::Local<v8::Value> BufferToScript(Realm& realm, IJsArrayBuffer& buffer);
v8::Local<v8::ArrayBuffer> CopyToBuffer(Realm& realm, const void* bytes, std::size_t size);
