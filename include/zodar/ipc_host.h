#pragma once

// How an application offers its objects to the macros of the process that started it. That process passes
//
//     /quillonara /CODE /w /jsautomation-OWNER#SERIAL
//
// and the application answers with RegisterRootObj(). The library keeps describers, invokers and member
// functions to itself and sends handles for them. Objects cross as handles that the host makes up; a request
// may name any, so the host checks each against its own table.

#include <zodar/ipc_value.h>

namespace zybipc {

enum class MessageKind : std::uint32_t { Start = 0, Connect = 1, Request = 2, Value = 3, Description = 4 };

struct IpcMessage
{
    MessageKind kind = MessageKind::Start;
    KZybIpcVarList items;
};

enum class RequestKind : std::int32_t {
    RootObject = 0,
    Release = 1, // in place of the object, a buffer of the 32-bit handles that the macros have let go
    Get = 2,
    Put = 3,
    Call = 4,
    Describe = 5,
};

// Where things stand among the items of a request.
namespace RequestItem {
enum : int {
    Object,
    Kind,
    Key,    // of the invoker, or of the describer
    Member, // its index, in the order of declaration
    Values, // the value to put, or the first argument
};
}

enum class RemoteMemberKind : std::int32_t { ReadOnly = 2, ReadWrite = 3, Method = 4 };

struct IApiTypeInfo;

// Stands for one type, and declares it. It does not keep `info`.
using Describer = void (*)(const KZybIpcVar* items, IApiTypeInfo* info);
// Whatever address tells an invoker which member is meant.
using MemberFunction = const void*;

// `items` are those of the request. An invoker whose result is an object also names that object's describer.
// A text in `error` fails the access in the macro.
using GetInvoker = void (*)(MemberFunction member, const KZybIpcVar* items, KZybIpcVar* result,
                            Describer* resultDescriber, KZybIpcVar* error);
using PutInvoker = void (*)(MemberFunction member, const KZybIpcVar* items, KZybIpcVar* work,
                            KZybIpcVar* error);
using CallInvoker = void (*)(MemberFunction member, const KZybIpcVar* items, KZybIpcVarList* arguments,
                             KZybIpcVar* result, Describer* resultDescriber, KZybIpcVar* error);

struct IApiFuncInfo
{
    // Answers `type`.
    virtual ValueType AddArg(const char16_t* name, ValueType type) = 0;

protected:
    ~IApiFuncInfo() = default;
};

struct IApiTypeInfo
{
    virtual void SetGetInvoker(GetInvoker invoker) = 0;
    // Answers `invoker`.
    virtual PutInvoker SetPutInvoker(PutInvoker invoker) = 0;
    virtual void SetCallInvoker(CallInvoker invoker) = 0;
    // The result belongs to this object.
    virtual IApiFuncInfo* AddFunction(RemoteMemberKind kind, const char16_t* name, MemberFunction function,
                                      ValueType resultType) = 0;

protected:
    ~IApiTypeInfo() = default;
};

} // namespace zybipc

// The host implements this. All but the first operation are called on its main thread.
struct IIpcRootObject
{
    // Called on another thread.
    virtual void PostToMainThread(void (*function)()) = 0;
    // The application's code, as a text.
    virtual void GetName(KZybIpcVar* name) = 0;
    // These two are those of the command line.
    virtual std::int64_t GetOwnerProcessId() = 0;
    virtual std::int32_t GetSerial() = 0;
    virtual zybipc::Describer GetRootDescriber() = 0;
    virtual void GetRootObject(KZybIpcVar* object) = 0;
    // Sees every request first, and is alone in hearing of released objects. False leaves it to the library.
    virtual bool HandleRequest(zybipc::IpcMessage* request, zybipc::IpcMessage* reply) = 0;

protected:
    ~IIpcRootObject() = default;
};

// Serves `root` until the application's event loop quits; the host keeps it alive that long. When the owner
// cannot be reached, the application is asked to quit. Answers 1, or 0 for a null root.
extern "C" ZODAR_API std::int32_t RegisterRootObj(IIpcRootObject* root);
