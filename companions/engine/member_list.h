#pragma once

#include <zodar/script_members.h>

#include <deque>
#include <string>

struct ObjectType;

struct Member
{
    std::u16string name;
    MemberKind kind = MemberKind::Method;
    int id = 0;
    int flags = 0;
    KJSPropertyInfo info;
    const ObjectType* type = nullptr; // null for a global
};

// Collects declarations. A member stays where it is, because V8's callbacks point to it.
class MemberList final : public IJSPropertyList
{
public:
    IJSPropertyInfo* AddProperty(const char16_t* name, MemberKind kind, int id, int flags) override;
    IJSPropertyInfo* AddPropertyEx(const char16_t* name, MemberKind kind, int id, int flags) override;
    HRESULT AddValue(const char16_t* name, MemberKind kind, int id, int flags) override;

    auto begin() { return m_members.begin(); }
    auto end() { return m_members.end(); }
    bool empty() const { return m_members.empty(); }

private:
    Member* find(const char16_t* name);

    std::deque<Member> m_members;
};
