#include "scriptapi/objects/platform.h"

#include "scriptapi/core/no_properties.h"

#include <zodar/member_table.h>

#include <QSysInfo>

namespace {

enum class Member { OS, Arch, PointerSize };

} // namespace

void KJSPlatform::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                JSApiMethod& method, IJSPropertyList* members)
{
    static const MemberRow kMembers[] = {
        {u"OS", MemberKind::Method, Member::OS, VT_BSTR},
        {u"Arch", MemberKind::Method, Member::Arch, VT_BSTR},
        {u"PointerSize", MemberKind::Method, Member::PointerSize, VT_I4},
    };
    getter = GetNothing;
    setter = SetNothing;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers);
}

HRESULT KJSPlatform::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void*, JSApiArguments&,
                                         KJSVariant& result, JSApiObject*, KJSVariant&)
{
    switch (static_cast<Member>(memberId)) {
    case Member::OS:
        result = u"Linux";
        break;
    case Member::Arch:
        result.SetString(QSysInfo::buildCpuArchitecture());
        break;
    case Member::PointerSize:
        result.SetI4(sizeof(void*));
        break;
    }
    return S_OK;
}
