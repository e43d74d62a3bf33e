/*
 * Raises script errors and copies text between QString and V8 as UTF-16 units, so embedded nulls
 * and lone surrogates survive in both directions.
 */
#include "v8_support.h"

void Fail(v8::Isolate* isolate, QStringView text, MakeError makeError)
{
    isolate->ThrowException(makeError(ToV8(isolate, text)));
    throw ScriptFailed();
}

v8::Local<v8::String> ToV8(v8::Isolate* isolate, QStringView text, v8::NewStringType type)
{
    // NewFromTwoByte would return nothing for such a length but leave no exception pending, so
    // Check would throw ScriptFailed with no error for the script to see.
    if (text.size() > v8::String::kMaxLength)
        Fail(isolate, u"Invalid string length", v8::Exception::RangeError);
    return Check(v8::String::NewFromTwoByte(isolate, reinterpret_cast<const std::uint16_t*>(text.utf16()),
                                            type, static_cast<int>(text.size())));
}

QString FromV8(v8::Isolate* isolate, v8::Local<v8::String> text)
{
    QString copy(text->Length(), Qt::Uninitialized);
    text->Write(isolate, reinterpret_cast<std::uint16_t*>(copy.data()), 0, copy.size(),
                v8::String::NO_NULL_TERMINATION);
    return copy;
}
