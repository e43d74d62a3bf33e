#pragma once

#include "bridge/ipc/type_description.h"

// Answers the requests of one channel through the host's describers and invokers. The peer knows those only
// by handles, and each handle belongs to one type.
class KIpcDispatcher
{
public:
    // A call loses its arguments. A request that is none of this class's business leaves `reply` alone.
    void DispatchRequest(const KZybIpcVar& rootValue, zybipc::Describer rootDescriber,
                         zybipc::IpcMessage& request, zybipc::IpcMessage& reply);

    // The reply that fails a request of this kind in the macro.
    static zybipc::IpcMessage Failure(zybipc::RequestKind kind, QStringView text);
    // Nothing when the request names no kind.
    static std::optional<zybipc::RequestKind> KindOf(const zybipc::IpcMessage& request);

private:
    // A handle is the type's number, counted from 1, times Role::Count, plus one of these.
    enum Role : std::uint32_t { Describer, Get, Put, Call, Count };

    struct Type
    {
        zybipc::Describer describer;
        KApiTypeInfo info; // empty until the peer has asked for it
    };

    zybipc::IpcMessage describe(const KZybIpcVarList& request);
    zybipc::IpcMessage invoke(zybipc::RequestKind kind, KZybIpcVarList& request);
    zybipc::IpcMessage valueReply(KZybIpcVar value, zybipc::Describer describer, KZybIpcVar error);
    std::uint32_t keyOf(zybipc::Describer describer);
    Type* findType(std::uint32_t key, Role role);

    std::deque<Type> m_types;
};
