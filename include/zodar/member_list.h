#pragma once

// A member list for whoever calls a script object type from outside the library.

#include <zodar/script_members.h>

#include <algorithm>
#include <deque>
#include <string>

struct JSMember
{
    std::u16string name;
    MemberKind kind = MemberKind::Method;
    int id = 0;
    int flags = 0;
    KJSPropertyInfo info;
};

// Collects declarations in order, one for each name. A member stays where it is, so it can be pointed to.
template <std::derived_from<JSMember> Member = JSMember>
class KJSMemberList final : public IJSPropertyList
{
public:
    IJSPropertyInfo* AddProperty(const char16_t* name, MemberKind kind, int id, int flags) override
    {
        return find(name) ? nullptr : AddPropertyEx(name, kind, id, flags);
    }

    IJSPropertyInfo* AddPropertyEx(const char16_t* name, MemberKind kind, int id, int flags) override
    {
        JSMember* const known = find(name);
        JSMember& member = known ? *known : m_members.emplace_back();
        member = {name ? name : u"", kind, id, flags};
        return &member.info;
    }

    HRESULT AddValue(const char16_t* name, MemberKind kind, int id, int flags) override
    {
        AddProperty(name, kind, id, flags);
        return S_OK;
    }

    auto begin() { return m_members.begin(); }
    auto end() { return m_members.end(); }
    auto begin() const { return m_members.begin(); }
    auto end() const { return m_members.end(); }
    bool empty() const { return m_members.empty(); }
    std::size_t size() const { return m_members.size(); }

private:
    JSMember* find(const char16_t* name)
    {
        const auto found =
            std::ranges::find(m_members, std::u16string_view(name ? name : u""), &JSMember::name);
        return found == m_members.end() ? nullptr : &*found;
    }

    std::deque<Member> m_members;
};
