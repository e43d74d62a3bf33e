#pragma once

#include "host/host.h"

#include <zodar/ipc_host.h>
#include <zodar/member_list.h>

#include <QObject>

#include <unordered_map>

// Serves the application to the macros of another process, through the script types that the host's script
// API gives to its own macros. Invokers are plain functions, so there is one of these at a time.
class AutomationServer final : public IIpcRootObject
{
public:
    // What the owner's command line said.
    struct Order
    {
        QString application;
        qint64 owner = 0;
        int serial = 0;
    };

    AutomationServer(const Host& host, Order order);
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;
    ~AutomationServer();

    void PostToMainThread(void (*function)()) override;
    void GetName(KZybIpcVar* name) override { *name = KZybIpcVar(m_order.application); }
    std::int64_t GetOwnerProcessId() override { return m_order.owner; }
    std::int32_t GetSerial() override { return m_order.serial; }
    zybipc::Describer GetRootDescriber() override { return m_rootDescriber; }
    void GetRootObject(KZybIpcVar* object) override { object->SetObject(kRootHandle); }
    bool HandleRequest(zybipc::IpcMessage* request, zybipc::IpcMessage*) override;

private:
    struct Type
    {
        JSApiGetProperties getProperties;
        JSContextEnv context;
        zybipc::Describer describer;
        JSApiGetter getter = nullptr;
        JSApiSetter setter = nullptr;
        JSApiMethod method = nullptr;
        KJSMemberList<> members;
    };

    struct Object
    {
        ComPtr<IUnknown> object;
        const Type* type;
    };

    static constexpr std::uint32_t kRootHandle = 1;

    static void describe(const Type& type, zybipc::IApiTypeInfo& info);
    void invoke(zybipc::RequestKind kind, zybipc::MemberFunction function, const KZybIpcVar& handle,
                std::span<const KZybIpcVar> values, KZybIpcVar& result, zybipc::Describer& describer,
                KZybIpcVar& error);
    HRESULT perform(zybipc::RequestKind kind, const JSMember& member, const KZybIpcVar& handle,
                    std::span<const KZybIpcVar> values, JSApiCall& call);
    HRESULT publish(JSApiCall& call, KZybIpcVar& result, zybipc::Describer& describer);
    const Type* typeOf(const JSApiObject& record, IUnknown* object);
    const Object* find(std::uint32_t handle) const;

    KHostApplication& m_application;
    IZYBApiService& m_service;
    const Order m_order;
    QObject m_mainThread;
    std::deque<Type> m_types;
    // An object has a handle for each time it was handed out, as each is released by itself.
    std::unordered_map<std::uint32_t, Object> m_objects;
    std::uint32_t m_nextHandle = kRootHandle;
    zybipc::Describer m_rootDescriber = nullptr;
};
