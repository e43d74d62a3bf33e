#include "scriptapi/objects/filesystem/fs_constants.h"

#include <zodar/script_members.h>

#include <unistd.h>
#include <uv.h>

namespace {

// A constant's place is its member id.
constexpr std::pair<const char16_t*, int> kConstants[] = {
    {u"COPYFILE_EXCL", UV_FS_COPYFILE_EXCL},
    {u"COPYFILE_FICLONE", UV_FS_COPYFILE_FICLONE},
    {u"COPYFILE_FICLONE_FORCE", UV_FS_COPYFILE_FICLONE_FORCE},
    {u"F_OK", F_OK},
    {u"R_OK", R_OK},
    {u"W_OK", W_OK},
    {u"X_OK", X_OK},
};

} // namespace

void KJSFSConstants::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                   JSApiMethod& method, IJSPropertyList* members)
{
    getter = GetInMainThread;
    setter = nullptr;
    method = nullptr;
    for (int id = 0; members && id < std::ssize(kConstants); ++id) {
        if (IJSPropertyInfo* const info = members->AddProperty(kConstants[id].first, MemberKind::ReadOnly, id,
                                                               kMemberFlagLooseArguments))
            info->SetType(VT_I4);
    }
}

HRESULT KJSFSConstants::GetInMainThread(bool, const JSContextEnv&, int memberId, void*, KJSVariant& result,
                                        JSApiObject*, KJSVariant&)
{
    if (memberId >= 0 && memberId < std::ssize(kConstants))
        result.SetI4(kConstants[memberId].second);
    return S_OK;
}
