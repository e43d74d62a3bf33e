// Any bytes are either refused as a message or served; what was read can be written and read again, and so
// can the reply.

#include "bridge/ipc/dispatcher.h"
#include "bridge/ipc/records.h"

#include <zodar/member_list.h>

#include <cstdlib>

using namespace zybipc;

namespace {

// Feeds raw bytes to the message reader and uses an accepted message in three ways: written and
// read back, taken apart item by item, and dispatched as a request. The dispatcher serves a
// made-up type, set up by describe, whose one member has this constant's address as its token; the
// invokers check that they get it back. The last reply then takes the same round trip.
const char kMember = 0;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void describe(const KZybIpcVar*, IApiTypeInfo* info)
{
    info->SetGetInvoker([](MemberFunction member, const KZybIpcVar* items, KZybIpcVar* result,
                           Describer* describer, KZybIpcVar*) {
        check(member == &kMember);
        // The result is described by this same function, so it has the made-up member too.
        result->CopyFrom(items + RequestItem::Member);
        *describer = describe;
    });
    info->SetPutInvoker([](MemberFunction member, const KZybIpcVar* items, KZybIpcVar*, KZybIpcVar* error) {
        check(member == &kMember);
        error->SetUInt64(items[RequestItem::Values].ToUInt64() + items[RequestItem::Values].ToShort());
    });
    info->SetCallInvoker([](MemberFunction member, const KZybIpcVar*, KZybIpcVarList* arguments,
                            KZybIpcVar* result, Describer*, KZybIpcVar*) {
        check(member == &kMember);
        result->SetInt(arguments->Count());
    });
    info->AddFunction(RemoteMemberKind::Method, u"Member", &kMember, ValueType::Any)
        ->AddArg(u"a", ValueType::Any);
}

// Compares encodings, not messages. Both buffers start zeroed and equally long, so bytes left
// unwritten match as well.
void checkRoundTrip(const IpcMessage& message, std::size_t room)
{
    std::vector<std::byte> first(room);
    std::vector<std::byte> second(room);
    IpcMessage again;
    check(WriteMessage(first, message.kind, message.items) && ReadMessage(first, again)
          && WriteMessage(second, again.kind, again.items) && first == second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::byte* data, std::size_t size)
{
    IpcMessage message;
    if (!ReadMessage({data, size}, message))
        return 0;
    // Serves both message and reply: 100 input bytes give 1224. A write that fails for lack of
    // room aborts the run.
    const std::size_t room = 2 * size + 1024;
    checkRoundTrip(message, room);

    // As a reply, on the macro's side.
    for (const KZybIpcVar& item : message.items.Items()) {
        KJSMemberList members;
        ReadTypeDescription(item, &members);
        if (const std::optional value = FromIpcVar(item))
            ToIpcVar(*value, {});
    }

    // As a request, once the root's type is known.
    KIpcDispatcher dispatcher;
    IpcMessage reply;
    const auto serve = [&](IpcMessage request) {
        dispatcher.DispatchRequest({ValueType::Object, 1}, describe, request, reply);
    };
    serve({MessageKind::Request, {{}, KZybIpcVar(static_cast<int>(RequestKind::RootObject))}});
    // Must follow the root request, because the value to describe is taken from that reply.
    serve({MessageKind::Request,
           {{}, KZybIpcVar(static_cast<int>(RequestKind::Describe)), reply.items.Item(0)->Items()[1]}});
    serve(std::move(message));
    checkRoundTrip(reply, room);
    return 0;
}
