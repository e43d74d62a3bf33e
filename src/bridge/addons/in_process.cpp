#include "bridge/addons/in_process.h"

namespace {

class KJsInProcObjWrapper final : public IZybJsObjWrapper
{
public:
    KJsInProcObjWrapper(UniqueAddonObject object, std::shared_ptr<KZybAddonTypes> types)
        : m_types(std::move(types)), m_object(std::move(object))
    {}

    HRESULT Invoke(int memberId, AddonAccess access, std::vector<KJSVariant>& arguments,
                   KJSVariant& result) override
    {
        KJSArmumentList list(arguments);
        ScopedVariant value;
        const HRESULT status =
            m_types->TypeOf(*m_object).Invoke(m_object.get(), memberId, access, &list, &value);
        if (value.vt != VT_VOID)
            result.MoveFrom(value);
        else if (const ComPtr wrapper =
                     WrapInProcessObject(static_cast<IJsAddonObject*>(value.byref), m_types))
            result.SetObject(wrapper.get());
        return status;
    }

    bool IsInProcess() const override { return true; }
    std::intptr_t GetHandle() const override { return reinterpret_cast<std::intptr_t>(m_object.get()); }

private:
    const std::shared_ptr<KZybAddonTypes> m_types;
    const UniqueAddonObject m_object;
};

class KJsInProcObjTypeWrapper final : public IZybJsObjTypeWrapper
{
public:
    // The object wrapper beside this one keeps the table alive.
    explicit KJsInProcObjTypeWrapper(const SdkQELJSObjectType& type) : m_type(type) {}

    void Describe(IJSPropertyList& list) const override { m_type.Describe(&list); }
    bool IsInProcess() const override { return true; }
    std::intptr_t GetKey() const override { return reinterpret_cast<std::intptr_t>(&m_type); }

private:
    const SdkQELJSObjectType& m_type;
};

} // namespace

ComPtr<KJSAddonObjWraper> WrapInProcessObject(IJsAddonObject* object,
                                              const std::shared_ptr<KZybAddonTypes>& types)
{
    UniqueAddonObject owned(object);
    if (!owned)
        return nullptr;
    auto type = std::make_unique<KJsInProcObjTypeWrapper>(types->TypeOf(*owned));
    return KJSAddonObjWraper::Create(std::make_unique<KJsInProcObjWrapper>(std::move(owned), types),
                                     std::move(type));
}
