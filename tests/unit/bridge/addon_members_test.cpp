#include "bridge/addons/out_of_process.h"

#include <zodar/api_service.h>
#include <zodar/member_list.h>

#include <gmock/gmock.h>

namespace {

// "name kind id parameters" of each member.
std::string summaryOf(const KJSMemberList<>& members)
{
    QStringList lines;
    for (const JSMember& member : members)
        lines += QString("%1 %2 %3 %4")
                     .arg(member.name)
                     .arg(int(member.kind))
                     .arg(member.id)
                     .arg(member.info.signature().params.size());
    return lines.join(", ").toStdString();
}

HRESULT answerKind(void*, AddonMemberKind kind, void*, IJSArgumentList*, VARIANT*)
{
    return static_cast<HRESULT>(kind);
}

TEST(AddonMembers, AGetterAndASetterAreOneProperty)
{
    using enum AddonMemberKind;
    const char16_t a[] = u"A";
    SdkQELJSObjectType type;
    const auto add = [&](const char16_t* name, AddonMemberKind kind, int argumentCount = 0) {
        return type.AddMember(name, kind, VT_UNKNOWN, answerKind, nullptr, argumentCount, nullptr);
    };
    add(a, Getter);
    add(u"B", Method);
    add(a, Setter);
    add(a, Setter);
    add(u"C", Setter);
    add(u"D", Getter);
    for (const HRESULT refused : {add(nullptr, Method), add(u"E", Method, -1), add(u"E", Method, 1)})
        EXPECT_EQ(refused, E_INVALIDARG);

    KJSMemberList members;
    type.Describe(&members);
    EXPECT_EQ(summaryOf(members), "B 0 1 0, A 2 2 0, C 2 3 0, D 1 4 0");
    EXPECT_EQ(members.begin()->info.signature().typeId, ScriptType::Extension);
    EXPECT_EQ(type.Invoke(nullptr, 2, AddonAccess::Get, nullptr, nullptr), HRESULT(Getter));
    EXPECT_EQ(type.Invoke(nullptr, 2, AddonAccess::Put, nullptr, nullptr), HRESULT(Setter));
    EXPECT_EQ(type.Invoke(nullptr, 3, AddonAccess::Get, nullptr, nullptr), E_FAIL);
}

TEST(AddonMembers, TheCountsOfADescriptionAreNotTrusted)
{
    const std::pair<std::vector<int>, const char*> cases[] = {
        {{}, ""},
        {{-1, 7, 0, 0, 5, -1, 3, 0}, ""},
        {{9, 7, 0, 0, 5, -1, 3, 1, 3, 8, 0, 8, 0}, "7 0 5 1"},
        {{2, 7, 1, 0, 5, -1, 3, -4, 8, 0, 0, 6, -1, 3, INT_MAX, 3, 8, 0}, "7 1 5 0"},
        {{3, 7, 0, 0, 1, -1, 3, 0, 7, 0, 0, 2, -1, 3, 1, 3, 8, 0, 9, 2, 0, 3, -1, 3, 0}, "7 0 1 0, 9 2 3 0"},
    };
    for (const auto& [numbers, expected] : cases) {
        std::vector<KJSVariant> description;
        for (const int number : numbers)
            description.emplace_back().SetI4(number);
        KJSMemberList members;
        DeclareAddonMembers(description, members);
        EXPECT_EQ(summaryOf(members), expected);
    }
}

} // namespace
