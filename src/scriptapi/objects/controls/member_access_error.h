#pragma once

#include <zodar/control_members.h>

enum class MemberAccess { Read = 0, Write = 1, Call = 2 };

// Refuses a member of a form, a control or a font: writes the text for the script and answers the failure.
HRESULT MakeMemberAccessError(ControlMember id, KJSVariant& error, MemberAccess access);

// A control's own failure is never passed on: it becomes the refusal of the member.
inline HRESULT RefuseFailure(HRESULT result, ControlMember id, KJSVariant& error, MemberAccess access)
{
    return FAILED(result) ? MakeMemberAccessError(id, error, access) : result;
}
