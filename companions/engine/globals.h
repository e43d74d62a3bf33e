#pragma once

#include "member_list.h"
#include "v8_support.h"

class Runtime;

// The script API's global names. They stand on the prototypes of the global object, so a script's own globals
// and the language's cost no more than in any context, and a script may use any of the names for itself.
class Globals
{
public:
    explicit Globals(Runtime& runtime) : m_runtime(runtime) {}

    // The template of every realm's global object.
    v8::Local<v8::ObjectTemplate> shape();

private:
    void declare(v8::Local<v8::ObjectTemplate> names);

    Runtime& m_runtime;
    MemberList m_members;
    v8::Global<v8::ObjectTemplate> m_shape;
};
