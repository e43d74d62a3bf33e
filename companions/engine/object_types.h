#pragma once

#include "member_list.h"
#include "v8_support.h"

#include <zodar/api_service.h>

#include <map>

class Runtime;

// A type of native object, as a class for scripts. Its members are ordinary properties of the prototype,
// which V8 finds far faster than it would ask an interceptor.
struct ObjectType
{
    JSContextEnv context;
    JSApiGetter getter = nullptr;
    JSApiSetter setter = nullptr;
    JSApiMethod method = nullptr;
    MemberList members;
    const JSConstructor* constructor = nullptr;
    v8::Global<v8::FunctionTemplate> shape;
};

// Makes each type once; V8 never frees a template.
class ObjectTypes
{
public:
    explicit ObjectTypes(Runtime& runtime) : m_runtime(runtime) {}

    const ObjectType& typeOf(JSApiObject record, IUnknown* object);
    bool isNativeObject(v8::Local<v8::Object> object) const;

private:
    // The text lists the members where the id alone does not settle them.
    using Key = std::tuple<std::uintptr_t, int, std::u16string>;

    const JSConstructor* constructorOf(int typeId) const;
    void buildShape(ObjectType& type);

    Runtime& m_runtime;
    v8::Global<v8::FunctionTemplate> m_base;
    std::map<Key, std::unique_ptr<ObjectType>> m_types;
};
