#pragma once

// Declares a script object type's members from a table:
//
//     enum class Member { Name, Resize };
//     static const MemberRow kMembers[] = {
//         {u"Name", MemberKind::ReadWrite, Member::Name, VT_BSTR},
//         {u"Resize", MemberKind::Method, Member::Resize, VT_EMPTY, {{VT_I4, u"width"}}},
//     };
//     DeclareMembers(list, kMembers);

#include <zodar/script_members.h>

#include <optional>
#include <span>

// A member id, from a plain number or from an enumerator of the type's own.
struct MemberId
{
    template <class Id>
    constexpr MemberId(Id id) : value(static_cast<int>(id))
    {}

    int value;
};

// A VARTYPE, with the script type id of an object or of an enumeration.
struct DeclaredType
{
    constexpr DeclaredType(VARTYPE valueType, int scriptTypeId = kNoTypeId)
        : type(valueType), typeId(scriptTypeId)
    {}

    VARTYPE type;
    int typeId;
};

struct ParamRow
{
    DeclaredType type;
    const char16_t* name;
    ParamOption option = ParamOption::Required;
};

struct MemberRow
{
    const char16_t* name;
    MemberKind kind;
    MemberId id;
    // Of the property or of the method's result. A row without one is declared without a description.
    std::optional<DeclaredType> type = {};
    std::vector<ParamRow> params = {};
};

// Does nothing without a list.
ZODAR_API void DeclareMembers(IJSPropertyList* list, std::span<const MemberRow> rows, int flags = 0);
