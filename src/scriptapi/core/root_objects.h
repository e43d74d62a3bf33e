#pragma once

// The objects that the host's root library makes global.

#include "script/object_wrapper.h"

#include <zodar/host_api.h>

#include <map>

class KZybApi_RootMgr final : public IKZybRootMgr
{
public:
    HRESULT RegisterRoot(const QString& name, JSApiGetProperties getProperties, void* object) override;

    // The same id for the same function; a fresh one each time for none.
    int TypeIdFor(JSApiGetProperties getProperties);
    bool GetTypeInfo(int typeId, JSTypeInfo* info) const;
    // Puts a new wrapper around the object into `result`.
    HRESULT GetRootObject(int typeId, JSApiObject* type, KJSVariant& result);
    // Each root object is a read-only property whose member id is its type id.
    void Declare(IJSPropertyList& list) const;

private:
    struct Root
    {
        JSApiGetProperties getProperties;
        void* object; // the host's
        std::u16string name;
    };

    int m_nextTypeId = ScriptType::FirstRoot;
    std::map<int, Root> m_roots;
    std::unordered_map<JSApiGetProperties, int> m_typeIds;
};

// A root object need not be counted, but a script value must be. This stands for it, and passes every access
// on to the root object's own type.
class KZybStaticJsObj : public IJSAddonObjWraper
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override;

    void Init(JSApiGetProperties getProperties, KZybApi_RootMgr& manager);
    void StoreInto(KJSVariant& result, void* object, JSApiObject* type);

    int GetTypeId() const { return m_typeId; }
    // Each of these is E_FAIL when the root object's type has no such callback.
    HRESULT Get(const JSContextEnv& context, int memberId, JSApiObject* type, KJSVariant& result,
                KJSVariant& error);
    HRESULT Set(const JSContextEnv& context, int memberId, KJSVariant& value, KJSVariant& error);
    HRESULT Execute(const JSContextEnv& context, int memberId, JSApiArguments& arguments, KJSVariant& result,
                    JSApiObject* type, KJSVariant& error);
    HRESULT GetProperties(const JSContextEnv& context, IJSPropertyList* members);

    // The wrapper's own type.
    static void ForwardGetProperties(void* wrapper, const JSContextEnv& context, JSApiGetter& getter,
                                     JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

private:
    static HRESULT ForwardGet(bool, const JSContextEnv& context, int memberId, void* wrapper,
                              KJSVariant& result, JSApiObject* type, KJSVariant& error);
    static HRESULT ForwardSet(const JSContextEnv& context, int memberId, void* wrapper, KJSVariant& value,
                              KJSVariant& error);
    static HRESULT ForwardExecute(bool, const JSContextEnv& context, int memberId, void* wrapper,
                                  JSApiArguments& arguments, KJSVariant& result, JSApiObject* type,
                                  KJSVariant& error);

    void* m_object = nullptr;
    int m_typeId = kNoTypeId;
    JSApiGetter m_getter = nullptr;
    JSApiSetter m_setter = nullptr;
    JSApiMethod m_method = nullptr;
    JSApiGetProperties m_getProperties = nullptr;
};
