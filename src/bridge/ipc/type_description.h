#pragma once

// A type description, as it travels, is the list [get invoker, put invoker, call invoker, members]. A member
// is [kind, name, index, result type, result type id, arguments], an argument [name, type, type id, option].

#include <zodar/ipc_host.h>
#include <zodar/script_members.h>

#include <deque>

// The handles of a type's invokers; 0 for one that it does not have.
struct InvokerKeys
{
    std::uint32_t get = 0;
    std::uint32_t put = 0;
    std::uint32_t call = 0;
};

struct KApiFuncInfo final : zybipc::IApiFuncInfo
{
    struct Argument
    {
        QString name;
        zybipc::ValueType type;
    };

    zybipc::ValueType AddArg(const char16_t* argumentName, zybipc::ValueType type) override;

    zybipc::RemoteMemberKind kind{};
    QString name;
    zybipc::MemberFunction function = nullptr;
    zybipc::ValueType resultType{};
    std::vector<Argument> arguments;
};

// All that a describer declared.
struct KApiTypeInfo final : zybipc::IApiTypeInfo
{
    void SetGetInvoker(zybipc::GetInvoker invoker) override { getInvoker = invoker; }
    zybipc::PutInvoker SetPutInvoker(zybipc::PutInvoker invoker) override { return putInvoker = invoker; }
    void SetCallInvoker(zybipc::CallInvoker invoker) override { callInvoker = invoker; }
    zybipc::IApiFuncInfo* AddFunction(zybipc::RemoteMemberKind kind, const char16_t* name,
                                      zybipc::MemberFunction function, zybipc::ValueType resultType) override;

    // Null outside the range.
    const KApiFuncInfo* Member(int index) const;

    zybipc::GetInvoker getInvoker = nullptr;
    zybipc::PutInvoker putInvoker = nullptr;
    zybipc::CallInvoker callInvoker = nullptr;
    std::deque<KApiFuncInfo> members; // stay where they are as more are added
};

KZybIpcVar WriteTypeDescription(const KApiTypeInfo& type, const InvokerKeys& keys);
// Declares the members into `list`, which may be null. Nothing for a value that is no description.
std::optional<InvokerKeys> ReadTypeDescription(const KZybIpcVar& description, IJSPropertyList* list);
