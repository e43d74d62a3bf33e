#pragma once

// Text and failures on the way to V8 and back.

#include <v8.h>

#include <QString>

// V8 has an exception pending, or is stopping the script. This unwinds the engine's own frames only: every
// callback from V8 and every call into it catches it.
struct ScriptFailed
{};

template <class T>
v8::Local<T> Check(v8::MaybeLocal<T> maybe)
{
    return maybe.IsEmpty() ? throw ScriptFailed() : maybe.ToLocalChecked();
}

template <class T>
T Check(v8::Maybe<T> maybe)
{
    return maybe.IsNothing() ? throw ScriptFailed() : maybe.FromJust();
}

using MakeError = v8::Local<v8::Value> (*)(v8::Local<v8::String> message);

// Throws into the script, and then ScriptFailed.
[[noreturn]] void Fail(v8::Isolate* isolate, QStringView text, MakeError makeError = v8::Exception::Error);

v8::Local<v8::String> ToV8(v8::Isolate* isolate, QStringView text,
                           v8::NewStringType type = v8::NewStringType::kNormal);

inline v8::Local<v8::String> ToV8Name(v8::Isolate* isolate, QStringView name)
{
    return ToV8(isolate, name, v8::NewStringType::kInternalized);
}

QString FromV8(v8::Isolate* isolate, v8::Local<v8::String> text);

// What a callback's template was given as its data.
template <class T, class Info>
T& DataOf(const Info& info)
{
    return *static_cast<T*>(info.Data().template As<v8::External>()->Value());
}
