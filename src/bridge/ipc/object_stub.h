#pragma once

#include "bridge/ipc/connect_channel.h"
#include "bridge/ipc/type_description.h"

#include <com/com_ptr.h>
#include <com/dispatch.h>

// The types of other processes that one IDE root has met. A describer's handle means something on its own
// channel only, so the types of an application that was started again are new ones.
class KIpcRemoteTypes
{
public:
    struct Type
    {
        std::uint32_t describer;
        int typeId;
        InvokerKeys invokers; // known once the type is described
    };

    // It lives as long as this object. Script type ids count up in the order of first use.
    Type& LocalType(const KIpcChannel& channel, std::uint32_t describer);

private:
    std::map<std::pair<int, std::uint32_t>, Type> m_types;
};

struct IIpcObjStub : IDispatch
{
    static constexpr IID kIid{"F86DEC86-F2A6-11EF-B8AA-13BE52887E4B"};

    virtual const KZybIpcVar* GetRemoteRef() = 0;
    virtual const KIpcConnectChannel* GetChannel() = 0;
};

// Stands for an object of another process. Scripts reach it through SetupHandlers(), not through IDispatch.
class KIpcObjStub : public IIpcObjStub
{
public:
    KIpcObjStub(std::shared_ptr<KIpcConnectChannel> channel, std::shared_ptr<KIpcRemoteTypes> types,
                std::uint32_t describer, KZybIpcVar reference);

    // Makes the stub for a reply [value, describer, …]. False when the value is no object.
    static bool TakeObject(const std::shared_ptr<KIpcConnectChannel>& channel,
                           const std::shared_ptr<KIpcRemoteTypes>& types, std::span<const KZybIpcVar> reply,
                           KJSVariant& result, JSApiObject* resultType);

    static void SetupHandlers(void* object, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                              JSApiMethod& method, IJSPropertyList* members);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    HRESULT Invoke(DISPID, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                   std::uint32_t*) override
    {
        return E_NOTIMPL;
    }
    const KZybIpcVar* GetRemoteRef() override { return &m_reference; }
    const KIpcConnectChannel* GetChannel() override { return m_channel.get(); }

protected:
    ~KIpcObjStub();

private:
    static HRESULT Get(bool, const JSContextEnv&, int memberId, void* object, KJSVariant& result,
                       JSApiObject* resultType, KJSVariant& error);
    static HRESULT Put(const JSContextEnv&, int memberId, void* object, KJSVariant& value, KJSVariant& error);
    static HRESULT Call(bool, const JSContextEnv&, int memberId, void* object, JSApiArguments& arguments,
                        KJSVariant& result, JSApiObject* resultType, KJSVariant& error);

    KZybIpcVarList newRequest(zybipc::RequestKind kind, std::uint32_t key) const;
    HRESULT access(zybipc::RequestKind kind, std::uint32_t invoker, int memberId,
                   const JSApiArguments& values, KZybIpcVar& reply, KJSVariant& error) const;
    HRESULT takeResult(const KZybIpcVar& reply, KJSVariant& result, JSApiObject* resultType,
                       KJSVariant& error) const;

    const std::shared_ptr<KIpcConnectChannel> m_channel;
    const std::shared_ptr<KIpcRemoteTypes> m_types;
    KIpcRemoteTypes::Type& m_type;
    const KZybIpcVar m_reference;
};
