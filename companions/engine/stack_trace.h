#pragma once

// The text of an error's stack: as V8 writes it, but a place in a project's script is named by its module
// and the line in that module, as an exception's place is. A script that sets Error.prepareStackTrace
// writes its stacks itself.

#include <v8.h>

// What writing the stacks of one context takes from it, looked up once: names, and the methods of V8's call
// sites, which tell where a frame stands without reading its text.
struct StackTraceNames
{
    bool hasNames = false;
    bool hasMethods = false;
    // As V8 does, the stack asks the context's own Error, not what a script has put in its place.
    v8::Global<v8::Value> errorClass;
    v8::Global<v8::String> error, prepareStackTrace, name, message, colon, at, script;
    v8::Global<v8::Function> toString, fileName, evalOrigin;
};

// Before any script runs in the context.
void FindStackTraceNames(StackTraceNames& names, v8::Local<v8::Context> context);

v8::MaybeLocal<v8::Value> PrepareStackTrace(v8::Local<v8::Context> context, v8::Local<v8::Value> error,
                                            v8::Local<v8::Array> sites);
