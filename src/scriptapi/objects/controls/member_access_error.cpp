#include "scriptapi/objects/controls/member_access_error.h"

#include "scriptapi/core/error_text.h"
#include "scriptapi/objects/controls/controls_library.h"

HRESULT MakeMemberAccessError(ControlMember id, KJSVariant& error, MemberAccess access)
{
    BSTR name = nullptr;
    const ControlsLibrary* const library = LoadControlsLibrary();
    if (library && (!library->propertyName || FAILED(library->propertyName(static_cast<int>(id), &name))))
        return E_FAIL;
    const UniqueBstr ownedName(name);

    const bool writesName = access == MemberAccess::Write && id == ControlMember::Name;
    const HRESULT code = writesName ? ScriptError::ReadOnly : ScriptError::NotSupported;
    error.SetString(*ScriptErrorText(code, BstrView(name)));
    return code;
}
