/*
 * Stores members by name in a hash map and looks them up for dispatch; the ways of adding differ
 * in what they do with a name already present.
 */
#include "script/property_list.h"

IJSPropertyInfo* ZybPropertyList::AddProperty(const char16_t* name, MemberKind kind, int id, int flags)
{
    // Null tells the caller that the name is taken and the earlier member stays.
    return Find(NameView(name)) ? nullptr : AddPropertyEx(name, kind, id, flags);
}

IJSPropertyInfo* ZybPropertyList::AddPropertyEx(const char16_t* name, MemberKind kind, int id, int)
{
    Member& member = m_members[std::u16string(NameView(name))];
    // Replaces an earlier member of that name and frees its info, so pointers returned for it
    // before go stale. Ids must fit 16 bits.
    member = {std::make_unique<KJSPropertyInfo>(), kind, static_cast<std::uint16_t>(id)};
    return member.info.get();
}

HRESULT ZybPropertyList::AddValue(const char16_t* name, MemberKind kind, int id, int)
{
    m_members.try_emplace(std::u16string(NameView(name)),
                          Member{nullptr, kind, static_cast<std::uint16_t>(id)});
    return S_OK;
}

bool ZybPropertyList::Find(const char16_t* name, JSMemberDescription* description) const
{
    const Member* const member = Find(NameView(name));
    if (!member)
        return false;
    description->kind = member->kind;
    description->id = member->id;
    // A member without info leaves the signature in `description` as the caller had it.
    if (member->info)
        static_cast<JSSignature&>(*description) = member->info->signature();
    return true;
}

const ZybPropertyList::Member* ZybPropertyList::Find(std::u16string_view name) const
{
    const auto found = m_members.find(name);
    return found == m_members.end() ? nullptr : &found->second;
}
