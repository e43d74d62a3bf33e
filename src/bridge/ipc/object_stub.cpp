/*
 * Lets scripts use an object of another process much like a local one. TakeObject makes a stub
 * from a reply that names a type, and SetupHandlers gives the script engine the three access
 * functions and asks the other process for the type's members and invoker keys. Get, Put and Call
 * then send one request each through access, and takeResult or takeError turns the reply into a
 * script value and a status. Stubs of one type share an entry in KIpcRemoteTypes, so the keys that
 * SetupHandlers stores there serve them all.
 */
#include "bridge/ipc/object_stub.h"

#include <suite/com_object.h>
#include <suite/translation.h>
#include <zodar/api_service.h>

using namespace zybipc;

namespace {

// The list in the reply to a get or a call.
enum ResultField { Value, ValueDescriber, Error };

// Counted, because the event loop runs while a request waits.
ComPtr<KIpcObjStub> stubOf(void* object)
{
    // The pointer is taken to be the object's IUnknown, so the cast passes through that base; a
    // direct cast from void would skip any adjustment between the two addresses.
    return static_cast<KIpcObjStub*>(static_cast<IUnknown*>(object));
}

// The text in the user's language.
HRESULT fail(KJSVariant& error, const char* english)
{
    error = vrx::kCachedTr("zodar", english, nullptr);
    return E_FAIL;
}

// The text decides the outcome: a non-empty string gives E_FAIL, while an empty string, any other
// value or one that cannot be converted gives S_OK.
HRESULT takeError(const KZybIpcVar& reported, KJSVariant& error)
{
    error = FromIpcVar(reported).value_or(KJSVariant());
    return error.vt == VT_BSTR && SysStringLen(error.bstrVal) > 0 ? E_FAIL : S_OK;
}

} // namespace

// The new id is worked out before the lookup and dropped if the key is known: the first type gets
// FirstRemote + 0, the second FirstRemote + 1, and a repeat of the first gets its old entry back.
// Entries are not removed, so no id comes up twice, and std::map keeps valid the reference that
// each stub holds.
KIpcRemoteTypes::Type& KIpcRemoteTypes::LocalType(const KIpcChannel& channel, std::uint32_t describer)
{
    const Type fresh{describer, ScriptType::FirstRemote + static_cast<int>(m_types.size())};
    return m_types.try_emplace({channel.Serial(), describer}, fresh).first->second;
}

// The lookup for m_type uses the members m_types and m_channel, so both must stay declared before
// it.
KIpcObjStub::KIpcObjStub(std::shared_ptr<KIpcConnectChannel> channel, std::shared_ptr<KIpcRemoteTypes> types,
                         std::uint32_t describer, KZybIpcVar reference)
    : m_channel(std::move(channel)), m_types(std::move(types)),
      m_type(m_types->LocalType(*m_channel, describer)), m_reference(std::move(reference))
{}

KIpcObjStub::~KIpcObjStub()
{
    if (m_reference.Type() == ValueType::Object)
        m_channel->QueueRelease(m_reference.GetObject());
}

bool KIpcObjStub::TakeObject(const std::shared_ptr<KIpcConnectChannel>& channel,
                             const std::shared_ptr<KIpcRemoteTypes>& types, std::span<const KZybIpcVar> reply,
                             KJSVariant& result, JSApiObject* resultType)
{
    const std::uint32_t describer = ItemAt(reply, ValueDescriber).GetRemoteObject();
    if (describer == 0)
        return false;
    const ComPtr stub = nubo::KComObject<KIpcObjStub>::Create(channel, types, describer, reply[Value]);
    result.SetObject(stub.get());
    if (resultType)
        *resultType = {SetupHandlers, stub->m_type.typeId};
    return true;
}

void KIpcObjStub::SetupHandlers(void* object, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                JSApiMethod& method, IJSPropertyList* members)
{
    // Set before the stub is looked at, so the engine gets its handlers even when no description
    // can be had.
    getter = Get;
    setter = Put;
    method = Call;
    const ComPtr stub = stubOf(object);
    if (!stub)
        return;

    // If no usable description comes back, the invoker keys stay as they were.
    KZybIpcVarList reply;
    stub->m_channel->HandleMessage(stub->newRequest(RequestKind::Describe, stub->m_type.describer), reply);
    if (const std::optional invokers = ReadTypeDescription(ItemAt(reply.Items(), 0), members))
        stub->m_type.invokers = *invokers;
}

HRESULT KIpcObjStub::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IIpcObjStub, IDispatch>(this, iid, object);
}

HRESULT KIpcObjStub::Get(bool, const JSContextEnv&, int memberId, void* object, KJSVariant& result,
                         JSApiObject* resultType, KJSVariant& error)
{
    const ComPtr stub = stubOf(object);
    KZybIpcVar reply;
    const HRESULT status =
        stub->access(RequestKind::Get, stub->m_type.invokers.get, memberId, {}, reply, error);
    return FAILED(status) ? status : stub->takeResult(reply, result, resultType, error);
}

HRESULT KIpcObjStub::Put(const JSContextEnv&, int memberId, void* object, KJSVariant& value,
                         KJSVariant& error)
{
    const ComPtr stub = stubOf(object);
    KZybIpcVar reply;
    const HRESULT status =
        stub->access(RequestKind::Put, stub->m_type.invokers.put, memberId, {1, &value}, reply, error);
    return FAILED(status) ? status : takeError(reply.Items().front(), error);
}

HRESULT KIpcObjStub::Call(bool, const JSContextEnv&, int memberId, void* object, JSApiArguments& arguments,
                          KJSVariant& result, JSApiObject* resultType, KJSVariant& error)
{
    const ComPtr stub = stubOf(object);
    KZybIpcVar reply;
    const HRESULT status =
        stub->access(RequestKind::Call, stub->m_type.invokers.call, memberId, arguments, reply, error);
    return FAILED(status) ? status : stub->takeResult(reply, result, resultType, error);
}

// The three items that open every request. The key is the type's describer for Describe, and an
// invoker key for the other kinds.
KZybIpcVarList KIpcObjStub::newRequest(RequestKind kind, std::uint32_t key) const
{
    return {m_reference, KZybIpcVar(static_cast<std::int32_t>(kind)), KZybIpcVar(ValueType::RemoteKey, key)};
}

// On success, `reply` is a list.
HRESULT KIpcObjStub::access(RequestKind kind, std::uint32_t invoker, int memberId,
                            const JSApiArguments& values, KZybIpcVar& reply, KJSVariant& error) const
{
    // An argument that is itself a stub travels as the reference its host gave out. A stub of
    // another channel yields nothing and is refused, as its reference has no meaning for this
    // host.
    const auto referenceOf = [this](IUnknown& object) {
        const ComPtr stub = Query<IIpcObjStub>(&object);
        return stub && stub->GetChannel() == m_channel.get() ? std::optional(*stub->GetRemoteRef())
                                                             : std::nullopt;
    };

    // A call with two arguments sends six items: reference, kind, invoker key, member id and the
    // two values. A get sends the first four.
    KZybIpcVarList request = newRequest(kind, invoker);
    request.Append(KZybIpcVar(memberId));
    for (const KJSVariant& value : values) {
        IpcRefusal refusal;
        std::optional item = ToIpcVar(value, referenceOf, &refusal);
        if (!item && refusal == IpcRefusal::TooDeep)
            return fail(error, "The value is nested too deeply to pass to another application.");
        if (!item)
            return fail(error, "Only plain values, arrays and its own objects can be passed to another "
                               "application.");
        request.Append(std::move(*item));
    }

    KZybIpcVarList items;
    if (m_channel->HandleMessage(request, items) == E_INVALIDARG)
        return fail(error, "The request is too large to send to another application.");
    // Other failures of the request are not told apart; they show here, when the first item is no
    // list.
    if (ItemAt(items.Items(), 0).Type() != ValueType::List)
        return fail(error, "The other application did not answer.");
    reply = std::move(*items.Item(0));
    return S_OK;
}

HRESULT KIpcObjStub::takeResult(const KZybIpcVar& reply, KJSVariant& result, JSApiObject* resultType,
                                KJSVariant& error) const
{
    if (!TakeObject(m_channel, m_types, reply.Items(), result, resultType)) {
        std::optional value = FromIpcVar(reply.Items()[Value]);
        if (!value)
            return fail(error, "The other application's result is too large.");
        result = std::move(*value);
    }
    // Read after the value, so the result may be set even when the status is E_FAIL.
    return takeError(ItemAt(reply.Items(), Error), error);
}
