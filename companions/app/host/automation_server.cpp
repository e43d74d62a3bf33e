#include "host/automation_server.h"

#include <QCoreApplication>
#include <QtEndian>

#include <array>

using namespace zybipc;

namespace {

AutomationServer* server = nullptr;

RemoteMemberKind remoteKindOf(MemberKind kind)
{
    if (kind == MemberKind::Method)
        return RemoteMemberKind::Method;
    return kind == MemberKind::ReadOnly ? RemoteMemberKind::ReadOnly : RemoteMemberKind::ReadWrite;
}

} // namespace

AutomationServer::AutomationServer(const Host& host, Order order)
    : m_application(host.application()), m_service(*Query<IZYB>(&host.ide())->GetApiService()),
      m_order(std::move(order))
{
    server = this;
    JSApiCall root;
    KZybIpcVar handle;
    root.result.SetObject(Query<IUnknown>(&m_application).get());
    publish(root, handle, m_rootDescriber);
}

AutomationServer::~AutomationServer()
{
    server = nullptr;
}

// A conversation is over when its function returns, so the reply to Quit() has been sent by then.
void AutomationServer::PostToMainThread(void (*function)())
{
    const auto run = [this, function] {
        if (!m_application.IsQuitting())
            function();
        if (m_application.IsQuitting())
            QCoreApplication::quit();
    };
    QMetaObject::invokeMethod(&m_mainThread, run, Qt::QueuedConnection);
}

bool AutomationServer::HandleRequest(IpcMessage* request, IpcMessage*)
{
    const std::span items = request->items.Items();
    if (items.size() <= RequestItem::Kind
        || static_cast<RequestKind>(items[RequestItem::Kind].ToInt()) != RequestKind::Release)
        return false;

    constexpr std::size_t kHandleSize = sizeof(std::uint32_t);
    for (std::span rest = items.front().Bytes(); rest.size() >= kHandleSize;
         rest = rest.subspan(kHandleSize)) {
        if (const auto handle = qFromUnaligned<std::uint32_t>(rest.data()); handle != kRootHandle)
            m_objects.erase(handle);
    }
    return true;
}

void AutomationServer::describe(const Type& type, IApiTypeInfo& info)
{
    info.SetGetInvoker([](MemberFunction member, const KZybIpcVar* items, KZybIpcVar* result,
                          Describer* describer, KZybIpcVar* error) {
        server->invoke(RequestKind::Get, member, *items, {}, *result, *describer, *error);
    });
    info.SetPutInvoker(
        [](MemberFunction member, const KZybIpcVar* items, KZybIpcVar* work, KZybIpcVar* error) {
            Describer none = nullptr;
            server->invoke(RequestKind::Put, member, *items, {items + RequestItem::Values, 1}, *work, none,
                           *error);
        });
    info.SetCallInvoker([](MemberFunction member, const KZybIpcVar* items, KZybIpcVarList* arguments,
                           KZybIpcVar* result, Describer* describer, KZybIpcVar* error) {
        server->invoke(RequestKind::Call, member, *items, arguments->Items(), *result, *describer, *error);
    });

    for (const JSMember& member : type.members) {
        const JSSignature& signature = member.info.signature();
        IApiFuncInfo* const function = info.AddFunction(remoteKindOf(member.kind), member.name.c_str(),
                                                        &member, ToTypeTag(signature.type));
        for (JSParameter param : signature.params)
            function->AddArg(param.name.ToString(), ToTypeTag(param.type));
    }
}

void AutomationServer::invoke(RequestKind kind, MemberFunction function, const KZybIpcVar& handle,
                              std::span<const KZybIpcVar> values, KZybIpcVar& result, Describer& describer,
                              KZybIpcVar& error)
{
    const auto& member = *static_cast<const JSMember*>(function);
    JSApiCall call;
    HRESULT status = perform(kind, member, handle, values, call);
    if (SUCCEEDED(status))
        status = publish(call, result, describer);
    if (call.error.vt != VT_EMPTY || m_service.ReportError(status, member.name.c_str(), &call.error))
        error = KZybIpcVar(call.error.ToStringView());
}

HRESULT AutomationServer::perform(RequestKind kind, const JSMember& member, const KZybIpcVar& handle,
                                  std::span<const KZybIpcVar> values, JSApiCall& call)
{
    const Object* const found = find(handle.GetObject());
    if (!found
        || std::ranges::none_of(found->type->members, [&](const JSMember& own) { return &own == &member; }))
        return ScriptError::BadObject;
    const auto [object, type] = *found;

    std::vector<KJSVariant> arguments;
    for (const KZybIpcVar& value : values) {
        std::optional argument = FromIpcVar(value, [this](std::uint32_t other) {
            const Object* const known = find(other);
            return known ? known->object.get() : nullptr;
        });
        if (!argument)
            return ScriptError::BadObject;
        arguments.push_back(std::move(*argument));
    }
    call.arguments = {static_cast<std::int32_t>(arguments.size()), arguments.data()};

    if ((kind == RequestKind::Call) != (member.kind == MemberKind::Method))
        return ScriptError::NotSupported;
    if (kind == RequestKind::Put)
        return type->setter
                   ? type->setter(type->context, member.id, object.get(), arguments.front(), call.error)
                   : ScriptError::ReadOnly;
    if (kind == RequestKind::Get && type->getter)
        return type->getter(false, type->context, member.id, object.get(), call.result, &call.resultType,
                            call.error);
    if (kind == RequestKind::Call && type->method)
        return type->method(false, type->context, member.id, object.get(), call.arguments, call.result,
                            &call.resultType, call.error);
    return ScriptError::NotSupported;
}

HRESULT AutomationServer::publish(JSApiCall& call, KZybIpcVar& result, Describer& describer)
{
    const bool holdsObject = call.result.vt == VT_UNKNOWN || call.result.vt == VT_DISPATCH;
    IUnknown* const object = holdsObject ? call.result.ToUnknown() : nullptr;
    if (!object) {
        // A reply names one describer, so an object inside an array cannot be handed out.
        std::optional value = ToIpcVar(call.result, [](IUnknown&) { return std::nullopt; });
        if (!value)
            return ScriptError::BadObject;
        result = std::move(*value);
        return S_OK;
    }

    if (!call.resultType.getProperties)
        m_service.WrapObject(&call.result, &call.resultType);
    const Type* const type = typeOf(call.resultType, object);
    if (!type)
        return ScriptError::BadObject;
    m_objects[m_nextHandle] = {object, type};
    result.SetObject(m_nextHandle++);
    describer = type->describer;
    return S_OK;
}

// Null for an object without a type, and when the describers are used up.
const AutomationServer::Type* AutomationServer::typeOf(const JSApiObject& record, IUnknown* object)
{
    // The library tells types apart by their describers, so each needs a function of its own.
    constexpr std::size_t kMaxTypes = 16;
    static constexpr auto kDescribers = []<std::size_t... index>(std::index_sequence<index...>)
    {
        return std::array<Describer, kMaxTypes>{
            [](const KZybIpcVar*, IApiTypeInfo* info) { describe(server->m_types[index], *info); }...};
    }
    (std::make_index_sequence<kMaxTypes>());

    const auto known = std::ranges::find(m_types, record.getProperties, &Type::getProperties);
    if (known != m_types.end())
        return &*known;
    if (!record.getProperties || m_types.size() == kMaxTypes)
        return nullptr;

    Type& type =
        m_types.emplace_back(Type{record.getProperties, {record.typeId}, kDescribers[m_types.size()]});
    record.getProperties(object, type.context, type.getter, type.setter, type.method, &type.members);
    return &type;
}

const AutomationServer::Object* AutomationServer::find(std::uint32_t handle) const
{
    const auto found = m_objects.find(handle);
    return found != m_objects.end() ? &found->second : nullptr;
}
