/*
 * Describes a type's members as nested lists for the other process, and reads such a description
 * into a script property list. AddFunction and AddArg collect the members, WriteTypeDescription
 * packs them behind the three invoker keys, and ReadTypeDescription takes them apart on the other
 * side. Fields are known by position alone, so the writing and reading code must agree on their
 * order.
 */
#include "bridge/ipc/type_description.h"

#include "bridge/ipc/records.h"

using namespace zybipc;

namespace {

template <class Number>
KZybIpcVar integer(Number number)
{
    return KZybIpcVar(static_cast<std::int32_t>(number));
}

// The items must follow MemberField, and those of each argument ArgumentField, in readMember.
// Every argument is sent as required and without a type id.
KZybIpcVar writeMember(const KApiFuncInfo& member, std::size_t index)
{
    std::vector<KZybIpcVar> arguments;
    for (const KApiFuncInfo::Argument& argument : member.arguments)
        arguments.push_back(KZybIpcVar::ListOf({KZybIpcVar(argument.name), integer(argument.type),
                                                integer(kNoTypeId), integer(ParamOption::Required)}));
    return KZybIpcVar::ListOf({integer(member.kind), KZybIpcVar(member.name), integer(index),
                               integer(member.resultType), integer(kNoTypeId),
                               KZybIpcVar::ListOf(std::move(arguments))});
}

VARTYPE varTypeOf(const KZybIpcVar& tag)
{
    return FromTypeTag(static_cast<ValueType>(tag.ToInt()));
}

// Any number below kNoTypeId counts as no type.
int typeIdOf(const KZybIpcVar& typeId)
{
    return std::max(typeId.ToInt(), kNoTypeId);
}

// A kind that is not known here is treated as a method.
MemberKind kindOf(const KZybIpcVar& kind)
{
    switch (static_cast<RemoteMemberKind>(kind.ToInt())) {
    case RemoteMemberKind::ReadOnly:
        return MemberKind::ReadOnly;
    case RemoteMemberKind::ReadWrite:
        return MemberKind::ReadWrite;
    default:
        return MemberKind::Method;
    }
}

void readMember(const KZybIpcVar& member, IJSPropertyList& list)
{
    enum MemberField { Kind, Name, Index, ResultType, ResultTypeId, Arguments };
    enum ArgumentField { ArgumentName, Type, TypeId, Option };

    const auto field = [&](MemberField which) -> const KZybIpcVar& { return ItemAt(member.Items(), which); };
    // A member without a name is skipped, as is one that the list does not add; the others are
    // still read.
    const char16_t* const name = field(Name).GetString();
    IJSPropertyInfo* const info =
        name ? list.AddProperty(name, kindOf(field(Kind)), static_cast<int>(field(Index).Bits()), 0)
             : nullptr;
    if (!info)
        return;

    for (const KZybIpcVar& argument : field(Arguments).Items()) {
        const std::span fields = argument.Items();
        info->AddParamEx(varTypeOf(ItemAt(fields, Type)), typeIdOf(ItemAt(fields, TypeId)),
                         ItemAt(fields, ArgumentName).GetString(),
                         static_cast<ParamOption>(ItemAt(fields, Option).ToInt()));
    }
    // Without a positive result type the member's type is left unset.
    if (field(ResultType).ToInt() > 0)
        info->SetTypeEx(varTypeOf(field(ResultType)), typeIdOf(field(ResultTypeId)));
}

} // namespace

ValueType KApiFuncInfo::AddArg(const char16_t* argumentName, ValueType type)
{
    return arguments.emplace_back(Argument{QStringView(argumentName).toString(), type}).type;
}

IApiFuncInfo* KApiTypeInfo::AddFunction(RemoteMemberKind kind, const char16_t* name, MemberFunction function,
                                        ValueType resultType)
{
    KApiFuncInfo& member = members.emplace_back();
    member.kind = kind;
    member.name = QStringView(name).toString();
    member.function = function;
    member.resultType = resultType;
    return &member;
}

// Takes the index that writeMember sent out. One that is negative or past the end gives null, so
// the caller must test for it.
const KApiFuncInfo* KApiTypeInfo::Member(int index) const
{
    return index >= 0 && index < std::ssize(members) ? &members[index] : nullptr;
}

KZybIpcVar WriteTypeDescription(const KApiTypeInfo& type, const InvokerKeys& keys)
{
    std::vector<KZybIpcVar> members;
    // The size before each push is the member's own position: 0 for the first, 1 for the next.
    for (const KApiFuncInfo& member : type.members)
        members.push_back(writeMember(member, members.size()));
    return KZybIpcVar::ListOf({{ValueType::RemoteKey, keys.get},
                               {ValueType::RemoteKey, keys.put},
                               {ValueType::RemoteKey, keys.call},
                               KZybIpcVar::ListOf(std::move(members))});
}

std::optional<InvokerKeys> ReadTypeDescription(const KZybIpcVar& description, IJSPropertyList* list)
{
    enum Field { Get, Put, Call, Members };

    // Fewer than four fields give no keys at all, and the list stays untouched. Without a list the
    // members are passed over and the keys are still returned.
    const std::span fields = description.Items();
    if (fields.size() <= Members)
        return std::nullopt;
    if (list) {
        for (const KZybIpcVar& member : fields[Members].Items())
            readMember(member, *list);
    }
    const auto key = [&](Field which) { return static_cast<std::uint32_t>(fields[which].Bits()); };
    return InvokerKeys{key(Get), key(Put), key(Call)};
}
