#pragma once

#include "script/object_wrapper.h"

#include <com/com_ptr.h>
#include <zodar/addon_host.h>

struct IZybJsObjWrapper
{
    // A returned object is a KJSAddonObjWraper. Throws when the add-on does, or has crashed.
    virtual HRESULT Invoke(int memberId, AddonAccess access, std::vector<KJSVariant>& arguments,
                           KJSVariant& result) = 0;
    virtual bool IsInProcess() const = 0;
    // What the add-on's side knows the object by.
    virtual std::intptr_t GetHandle() const = 0;
    virtual ~IZybJsObjWrapper() = default;
};

struct IZybJsObjTypeWrapper
{
    virtual ~IZybJsObjTypeWrapper() = default;
    virtual void Describe(IJSPropertyList& list) const = 0;
    virtual bool IsInProcess() const = 0;
    virtual std::intptr_t GetKey() const = 0;
};

namespace KZybAddonIdMap {
// The script type id of an add-on type. It stays the same for the life of the process.
int IdFor(std::intptr_t key, bool inProcess);
} // namespace KZybAddonIdMap

// An add-on's object as scripts hold it, whichever process it lives in.
class KJSAddonObjWraper : public IJSAddonObjWraper
{
public:
    KJSAddonObjWraper(std::unique_ptr<IZybJsObjWrapper> object, std::unique_ptr<IZybJsObjTypeWrapper> type)
        : m_type(std::move(type)), m_object(std::move(object))
    {}

    static ComPtr<KJSAddonObjWraper> Create(std::unique_ptr<IZybJsObjWrapper> object,
                                            std::unique_ptr<IZybJsObjTypeWrapper> type);
    // Lent; null for any other object.
    static KJSAddonObjWraper* From(IUnknown* object);

    static void GetTrampolines(void* object, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                               JSApiMethod& method, IJSPropertyList* members);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    JSApiObject GetType() const;

private:
    static HRESULT invoke(void* object, int memberId, AddonAccess access, const JSApiArguments& arguments,
                          KJSVariant& result, JSApiObject* resultType, KJSVariant& error);
    bool replaceByHandle(KJSVariant& argument) const;

    const std::unique_ptr<IZybJsObjTypeWrapper> m_type;
    const std::unique_ptr<IZybJsObjWrapper> m_object;
};

// Runs code of an add-on or of the host's service. False when that threw.
template <class Function>
bool RunGuarded(Function&& function)
{
    try {
        function();
        return true;
    } catch (...) {
        return false;
    }
}
