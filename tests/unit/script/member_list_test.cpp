/*
 * Declares one table of members into two kinds of list and compares what they keep. The list for
 * dispatch answers a name with a single member, while the list of hints holds the rows one after
 * another. Names that repeat or differ in case, and ids beyond 16 bits, make the difference
 * visible.
 */
#include "script/property_hints_list.h"
#include "script/property_list.h"
#include "support/printers.h"

#include <zodar/member_table.h>

#include <gtest/gtest.h>

namespace {

// The first and last rows share a name, and the middle one differs from them in case alone.
const MemberRow kRows[] = {
    {u"Open",
     MemberKind::Method,
     70000,
     {{VT_UNKNOWN, 5}},
     {{VT_BSTR, u"path"}, {{VT_I4, 6}, u"mode", ParamOption::Optional}}},
    {u"open", MemberKind::ReadWrite, -1},
    {u"Open", MemberKind::ReadOnly, 1, VT_I4},
};

} // namespace

TEST(MemberList, ForDispatchKeepsTheFirstDeclarationOfAName)
{
    ZybPropertyList list;
    DeclareMembers(&list, kRows);

    JSMemberDescription member;
    // Case matters: neither "Open" nor "open" answers to this.
    EXPECT_FALSE(list.Find(u"OPEN", &member));
    ASSERT_TRUE(list.Find(u"Open", &member));
    // Ids are cut to 16 bits: 70000 - 65536 is 4464, and the -1 of "open" becomes 65535 below.
    EXPECT_EQ(std::tuple(member.kind, member.id, member.type, member.typeId),
              std::tuple(MemberKind::Method, 4464, VT_UNKNOWN, 5));
    ASSERT_EQ(member.params.size(), 2);
    EXPECT_EQ(member.params[1].name.ToQString(), "mode");
    EXPECT_EQ(member.params[1].typeId, 6);

    // A member without a description leaves the rest as it was.
    ASSERT_TRUE(list.Find(u"open", &member));
    // The type id 5 is left over from the previous Find into the same variable, so the order of
    // these lookups matters.
    EXPECT_EQ(std::tuple(member.id, member.typeId), std::tuple(65535, 5));

    // Unlike a repeated row in the table, this call replaces the earlier member, parameters
    // included.
    list.AddPropertyEx(u"Open", MemberKind::ReadOnly, 2, 0)->AddReturnType(VT_I4, u"size");
    ASSERT_TRUE(list.Find(u"Open", &member));
    EXPECT_EQ(std::tuple(member.id, member.type, member.typeId), std::tuple(2, VT_VARIANT, kNoTypeId));
    EXPECT_TRUE(member.params.empty());
}

TEST(MemberList, ForAssistanceKeepsEveryDeclarationInOrder)
{
    KJSPropertyHintsList list;
    DeclareMembers(&list, kRows);

    QString listed;
    for (const auto& [name, member] : list.hints())
        listed += QString("%1#%2(%3) ").arg(name).arg(member.id).arg(member.params.size());
    // The number after "#" is the position in the list, not the id from the table.
    EXPECT_EQ(listed, "Open#0(2) open#1(0) Open#2(0) ");
}
