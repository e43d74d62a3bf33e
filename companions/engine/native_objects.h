#pragma once

#include "v8_support.h"

#include <zodar/script_call.h>

#include <unordered_map>

class Realm;

// The native objects that the scripts of one realm have reached. Each has one script object, which holds a
// reference to it until it is collected or the realm goes.
class NativeObjects
{
public:
    static constexpr int kInternalFields = 1;

    explicit NativeObjects(Realm& realm);
    ~NativeObjects();

    // The script object for a VT_UNKNOWN or VT_DISPATCH. Null for a null object, unless it has a type: some
    // types need no object.
    v8::Local<v8::Value> wrap(const VARIANT& value, JSApiObject type);
    // The service hands out a new wrapper for each read of a root object; scripts keep seeing the first.
    v8::Local<v8::Value> wrapRoot(const KJSVariant& value, JSApiObject type);
    // Ties a new script object to a native one.
    void adopt(v8::Local<v8::Object> scriptObject, const VARIANT& value, int typeId);

    // The native side of a script object for which ObjectTypes::isNativeObject() holds; lent.
    static const VARIANT& valueAt(v8::Local<v8::Object> scriptObject);
    static IUnknown* at(v8::Local<v8::Object> scriptObject) { return valueAt(scriptObject).punkVal; }

    void releaseCollected();
    std::size_t count() const { return m_live.size(); }
    bool hasPendingRequests() const { return m_heldCount > 0; }

private:
    class Binding;

    Realm& m_realm;
    std::size_t m_heldCount = 0;
    std::unordered_map<int, KJSVariant> m_roots;
    std::unordered_multimap<IUnknown*, std::unique_ptr<Binding>> m_live;
    // A release may run any code, which V8 forbids while it collects.
    std::vector<std::unique_ptr<Binding>> m_collected;
};
