#pragma once

#include "script/name_map.h"

#include <zodar/script_members.h>

// The member list by which calls are dispatched: one member for each name.
class ZybPropertyList final : public IJSPropertyList
{
public:
    struct Member
    {
        std::unique_ptr<KJSPropertyInfo> info; // null for a member without a description
        MemberKind kind = MemberKind::Method;
        std::uint16_t id = 0;
    };

    IJSPropertyInfo* AddProperty(const char16_t* name, MemberKind kind, int id, int flags) override;
    IJSPropertyInfo* AddPropertyEx(const char16_t* name, MemberKind kind, int id, int flags) override;
    HRESULT AddValue(const char16_t* name, MemberKind kind, int id, int flags) override;

    // Overwrites in `description` what the list knows of the member.
    bool Find(const char16_t* name, JSMemberDescription* description) const;
    // The same without a copy; null when the name is absent.
    const Member* Find(std::u16string_view name) const;

    const NameMap<Member>& members() const { return m_members; }

private:
    NameMap<Member> m_members;
};
