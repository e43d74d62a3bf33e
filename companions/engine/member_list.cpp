/*
 * Collects the named members of a script type, looked up by exact name. AddProperty and AddValue
 * keep the first member of a name, while AddPropertyEx overwrites it.
 */
#include "member_list.h"

#include <algorithm>

IJSPropertyInfo* MemberList::AddProperty(const char16_t* name, MemberKind kind, int id, int flags)
{
    return find(name) ? nullptr : AddPropertyEx(name, kind, id, flags);
}

IJSPropertyInfo* MemberList::AddPropertyEx(const char16_t* name, MemberKind kind, int id, int flags)
{
    Member* const known = find(name);
    Member& member = known ? *known : m_members.emplace_back();
    member = {name ? name : u"", kind, id, flags};
    return &member.info;
}

HRESULT MemberList::AddValue(const char16_t* name, MemberKind kind, int id, int flags)
{
    // The null for a name already taken is dropped, so a duplicate also reports S_OK.
    AddProperty(name, kind, id, flags);
    return S_OK;
}

Member* MemberList::find(const char16_t* name)
{
    const auto found = std::ranges::find(m_members, std::u16string_view(name ? name : u""), &Member::name);
    return found == m_members.end() ? nullptr : &*found;
}
