#pragma once

// The text of an error's stack: as V8 writes it, but a place in a project's script is named by its module
// and the line in that module, as an exception's place is. A script that sets Error.prepareStackTrace
// writes its stacks itself.

#include <v8.h>

v8::MaybeLocal<v8::Value> PrepareStackTrace(v8::Local<v8::Context> context, v8::Local<v8::Value> error,
                                            v8::Local<v8::Array> sites);
