#pragma once

#include <zodar/member_list.h>

struct ObjectType;

// V8's callbacks point to it.
struct Member : JSMember
{
    const ObjectType* type = nullptr; // null for a global
};

using MemberList = KJSMemberList<Member>;
