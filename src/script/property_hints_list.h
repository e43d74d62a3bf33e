#pragma once

#include <zodar/script_members.h>

// The member list of code assistance: every declaration, in order, also a name declared twice.
class KJSPropertyHintsList final : public IJSPropertyList
{
public:
    struct Hint
    {
        QString name;
        JSMemberDescription description; // its id is the position in the list
    };

    IJSPropertyInfo* AddProperty(const char16_t* name, MemberKind kind, int id, int flags) override;
    IJSPropertyInfo* AddPropertyEx(const char16_t* name, MemberKind kind, int id, int flags) override;
    HRESULT AddValue(const char16_t* name, MemberKind kind, int id, int flags) override;

    std::vector<Hint> hints() const;

private:
    struct Entry
    {
        std::unique_ptr<KJSPropertyInfo> info;
        MemberKind kind;
        QString name;
    };

    std::vector<Entry> m_entries;
};
