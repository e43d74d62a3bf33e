#pragma once

// The arguments of a call, in either direction. One by reference is an object {value: x} to the script.

#include "values.h"

#include <QVarLengthArray>

// A script's arguments, for a native callee.
class NativeArguments
{
public:
    // `loose`: the member was declared with kMemberFlagLooseArguments.
    NativeArguments(Realm& realm, const v8::FunctionCallbackInfo<v8::Value>& call, bool loose,
                    WideBigInt wide = WideBigInt::Refused);

    JSApiArguments block() { return {m_values.size(), m_values.data()}; }
    // Gives each {value: x} what the callee has left in its place.
    void writeBack()
    {
        for (const auto& [index, object] : m_references)
            writeBack(index, object);
    }

private:
    static constexpr int kUsualCount = 8;

    void writeBack(int index, v8::Local<v8::Object> object);
    // Puts its names and values after `slot`, and answers the last slot that they take.
    int expandOptions(v8::Local<v8::Object> options, int slot);

    Realm& m_realm;
    QVarLengthArray<KJSVariant, kUsualCount> m_values;
    std::vector<std::pair<int, v8::Local<v8::Object>>> m_references;
};

// Calls a script's function, and writes back the arguments that are references.
v8::Local<v8::Value> CallScript(Realm& realm, v8::Local<v8::Function> function, v8::Local<v8::Value> receiver,
                                VARIANT* arguments, int count);
