#include "bridge/ipc/dispatcher.h"

#include "bridge/ipc/records.h"

using zybipc::IpcMessage;
using zybipc::MessageKind;
using zybipc::RequestKind;
using zybipc::ValueType;
namespace RequestItem = zybipc::RequestItem;

namespace {

IpcMessage replyWith(std::vector<KZybIpcVar> values)
{
    IpcMessage reply{MessageKind::Value, KZybIpcVarList()};
    reply.items.Append(KZybIpcVar::ListOf(std::move(values)));
    return reply;
}

std::uint32_t keyIn(const KZybIpcVarList& request)
{
    return static_cast<std::uint32_t>(zybipc::ItemAt(request.Items(), RequestItem::Key).Bits());
}

} // namespace

void KIpcDispatcher::DispatchRequest(const KZybIpcVar& rootValue, zybipc::Describer rootDescriber,
                                     IpcMessage& request, IpcMessage& reply)
{
    const std::optional kind = KindOf(request);
    if (kind == RequestKind::RootObject)
        reply = valueReply(rootValue, rootDescriber, {});
    else if (kind == RequestKind::Describe)
        reply = describe(request.items);
    else if (kind == RequestKind::Get || kind == RequestKind::Put || kind == RequestKind::Call)
        reply = invoke(*kind, request.items);
}

IpcMessage KIpcDispatcher::Failure(RequestKind kind, QStringView text)
{
    if (kind == RequestKind::Describe)
        return {MessageKind::Description, {KZybIpcVar(text)}};
    if (kind == RequestKind::Put)
        return replyWith({KZybIpcVar(text)});
    return replyWith({{}, {ValueType::RemoteKey, 0}, KZybIpcVar(text)});
}

std::optional<RequestKind> KIpcDispatcher::KindOf(const IpcMessage& request)
{
    if (request.items.Count() <= RequestItem::Kind)
        return std::nullopt;
    return static_cast<RequestKind>(request.items.Item(RequestItem::Kind)->ToInt());
}

IpcMessage KIpcDispatcher::describe(const KZybIpcVarList& request)
{
    const std::uint32_t key = keyIn(request);
    Type* const type = findType(key, Describer);
    if (!type)
        return Failure(RequestKind::Describe, u"The other application has no such type.");

    KApiTypeInfo& info = type->info = {};
    type->describer(request.Item(0), &info);
    const InvokerKeys keys{info.getInvoker ? key + Get : 0, info.putInvoker ? key + Put : 0,
                           info.callInvoker ? key + Call : 0};
    return {MessageKind::Description, {WriteTypeDescription(info, keys)}};
}

IpcMessage KIpcDispatcher::invoke(RequestKind kind, KZybIpcVarList& request)
{
    const Role role = kind == RequestKind::Get ? Get : kind == RequestKind::Put ? Put : Call;
    const int itemsNeeded = RequestItem::Values + (role == Put ? 1 : 0);
    const Type* const type = request.Count() >= itemsNeeded ? findType(keyIn(request), role) : nullptr;
    const KApiFuncInfo* const member =
        type ? type->info.Member(request.Item(RequestItem::Member)->ToInt()) : nullptr;

    KZybIpcVar result;
    KZybIpcVar error;
    zybipc::Describer resultDescriber = nullptr;
    if (member && role == Get && type->info.getInvoker) {
        type->info.getInvoker(member->function, request.Item(0), &result, &resultDescriber, &error);
    } else if (member && role == Put && type->info.putInvoker) {
        type->info.putInvoker(member->function, request.Item(0), &result, &error);
        return replyWith({std::move(error)});
    } else if (member && role == Call && type->info.callInvoker) {
        KZybIpcVarList arguments;
        for (int index = RequestItem::Values; index < request.Count(); ++index)
            arguments.Append(std::move(*request.Item(index)));
        type->info.callInvoker(member->function, request.Item(0), &arguments, &result, &resultDescriber,
                               &error);
    } else {
        return Failure(kind, u"The other application has no such member.");
    }
    return valueReply(std::move(result), resultDescriber, std::move(error));
}

IpcMessage KIpcDispatcher::valueReply(KZybIpcVar value, zybipc::Describer describer, KZybIpcVar error)
{
    std::vector<KZybIpcVar> values(3);
    values[0] = std::move(value);
    values[1].SetRemoteObject(keyOf(describer));
    values[2] = std::move(error);
    return replyWith(std::move(values));
}

std::uint32_t KIpcDispatcher::keyOf(zybipc::Describer describer)
{
    if (!describer)
        return 0;
    const auto index = std::ranges::find(m_types, describer, &Type::describer) - m_types.begin();
    if (index == std::ssize(m_types))
        m_types.push_back({describer});
    return static_cast<std::uint32_t>(index + 1) * Count;
}

KIpcDispatcher::Type* KIpcDispatcher::findType(std::uint32_t key, Role role)
{
    const std::uint32_t number = key / Count;
    return key % Count == role && number >= 1 && number <= m_types.size() ? &m_types[number - 1] : nullptr;
}
