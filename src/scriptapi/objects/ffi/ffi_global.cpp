#include "scriptapi/objects/ffi/ffi_global.h"

#include "scriptapi/core/no_properties.h"
#include "scriptapi/objects/ffi/ffi_closure.h"
#include "scriptapi/objects/ffi/ffi_function.h"
#include "scriptapi/objects/ffi/ffi_library.h"
#include "scriptapi/objects/ffi/ffi_memory.h"
#include "scriptapi/objects/ffi/ffi_pointer.h"

#include <suite/com_object.h>
#include <zodar/api_service.h>
#include <zodar/ide.h>

namespace {

enum class Member {
    LoadLibrary = 0,
    CreateFunction = 1,
    CreateCallback = 2,
    BigIntToPointer = 3,
    RefPointer = 5,
    DerefPointer = 6,
    PointerSize = 9,
    Malloc = 10,
    Free = 11,
    Memcpy = 12,
};

constexpr MemberKind kMethod = MemberKind::Method;
constexpr DeclaredType kPointer{VT_UNKNOWN, ScriptType::FfiPointer};

const MemberRow kMembers[] = {
    {u"LoadLibrary",
     kMethod,
     Member::LoadLibrary,
     {{VT_UNKNOWN, ScriptType::FfiLibrary}},
     {{VT_BSTR, u"path"}}},
    {u"RefPointer", kMethod, Member::RefPointer, kPointer, {{VT_UNKNOWN, u"arraybuffer"}}},
    {u"DerefPointer",
     kMethod,
     Member::DerefPointer,
     kPointer,
     {{VT_UNKNOWN, u"pointer"}, {VT_UI8, u"offset", ParamOption::Optional}}},
    {u"PointerSize", MemberKind::ReadOnly, Member::PointerSize, VT_I4},
    {u"BigIntToPointer", kMethod, Member::BigIntToPointer, kPointer, {{VT_I8, u"pointer"}}},
    {u"CreateFunction",
     kMethod,
     Member::CreateFunction,
     {{VT_UNKNOWN, ScriptType::FfiFunction}},
     {{kPointer, u"pointer"}, kAbiParam, kReturnTypeParam, kArgumentTypesParam}},
    {u"CreateCallback",
     kMethod,
     Member::CreateCallback,
     {{VT_UNKNOWN, ScriptType::FfiClosure}},
     {kAbiParam, kReturnTypeParam, kArgumentTypesParam}},
    {u"Malloc", kMethod, Member::Malloc, kPointer, {{VT_I8, u"size"}}},
    {u"Free", kMethod, Member::Free, VT_EMPTY, {{kPointer, u"pointer"}}},
    {u"Memcpy",
     kMethod,
     Member::Memcpy,
     VT_EMPTY,
     {{VT_UNKNOWN, u"dest"},
      {VT_UI8, u"destOffset"},
      {VT_UI8, u"destSize"},
      {VT_UNKNOWN, u"src"},
      {VT_UI8, u"srcOffset"},
      {VT_UI8, u"srcSize"}}},
};

HRESULT loadLibrary(const KMethodCall& call, IKJSIDE& ide)
{
    const ComPtr<KFfiLibrary> library = nubo::KComObjectNoLock<KFfiLibrary>::Create(&ide);
    QString errorText;
    if (const HRESULT status = library->Load(call.text(0).toString(), errorText); FAILED(status)) {
        call.error.SetString(errorText);
        return status;
    }
    return call.returnObject(library.get(), {KFfiLibrary::GetProperties, ScriptType::FfiLibrary});
}

HRESULT createFunction(const KMethodCall& call)
{
    const ComPtr<IJSPointer> pointer = Query<IJSPointer>(call.arguments[0].ToUnknown());
    const std::optional<KFfiDeclaration> declaration = KFfiDeclaration::from(call.arguments, 1);
    return pointer && declaration ? ReturnFunction(call, pointer->GetAddress(), *declaration) : E_FAIL;
}

HRESULT createCallback(const KMethodCall& call, IKJSIDE& ide)
{
    const std::optional<KFfiDeclaration> declaration = KFfiDeclaration::from(call.arguments, 0);
    if (!declaration)
        return E_FAIL;
    const ComPtr<KFfiClosure> callback = nubo::KComObjectNoLock<KFfiClosure>::Create();
    if (const HRESULT status = callback->Init(&ide, *declaration); FAILED(status))
        return status;
    return call.returnObject(callback.get(), {KFfiClosure::GetProperties, ScriptType::FfiClosure});
}

} // namespace

void KFfi::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                         JSApiMethod& method, IJSPropertyList* members)
{
    getter = GetInMainThread;
    setter = SetNothing;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers);
}

HRESULT KFfi::GetInMainThread(bool, const JSContextEnv&, int memberId, void*, KJSVariant& result,
                              JSApiObject*, KJSVariant&)
{
    if (Member(memberId) == Member::PointerSize)
        result.SetUInt(sizeof(void*), VT_UI4);
    return S_OK;
}

HRESULT KFfi::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                  JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                  KJSVariant& error)
{
    const KMethodCall call{arguments, result, resultType, error};
    switch (Member(memberId)) {
    case Member::LoadLibrary:
        return loadLibrary(call, ObjectAs<IKJSIDE>(object));
    case Member::CreateFunction:
        return createFunction(call);
    case Member::CreateCallback:
        return createCallback(call, ObjectAs<IKJSIDE>(object));
    case Member::BigIntToPointer:
        return zybffi::BigIntToPointer(call);
    case Member::RefPointer:
        return zybffi::RefPointer(call);
    case Member::DerefPointer:
        return zybffi::DerefPointer(call);
    case Member::Malloc:
        return zybffi::Malloc(call);
    case Member::Free:
        return zybffi::Free(call);
    case Member::Memcpy:
        return zybffi::Memcpy(call);
    case Member::PointerSize:
        break;
    }
    return S_OK;
}
