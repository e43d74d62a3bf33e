#include "scriptapi/objects/ffi/ffi_library.h"

#include "scriptapi/core/no_properties.h"
#include "scriptapi/objects/ffi/ffi_function.h"
#include "scriptapi/objects/ffi/native_text.h"

#include <os/library_search.h>
#include <suite/dirs.h>
#include <zodar/api_service.h>
#include <zodar/ide.h>
#include <zodar/member_table.h>

#include <QFileInfo>

namespace {

enum class Member { LoadFunction };

const MemberRow kMembers[] = {
    {u"LoadFunction",
     MemberKind::Method,
     Member::LoadFunction,
     {{VT_UNKNOWN, ScriptType::FfiFunction}},
     {{VT_BSTR, u"Name"}, {VT_BSTR, u"Symbol"}, kAbiParam, kReturnTypeParam, kArgumentTypesParam}},
};

} // namespace

void KFfiLibrary::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                JSApiMethod& method, IJSPropertyList* members)
{
    getter = GetNothing;
    setter = SetNothing;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers);
}

HRESULT KFfiLibrary::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IUnknown>(this, iid, object);
}

HRESULT KFfiLibrary::Load(const QString& name, QString& errorText)
{
    // The real path, so that the user is asked about the very file that is loaded.
    const QString path = QFileInfo(os::FindLibraryFile(name)).canonicalFilePath();
    if (path.isEmpty())
        return ScriptError::LibraryNotFound;
    if (os::IsPathInsideDirectory(path, vrx::dirs::frameworks()) || !m_host->ConfirmLibraryLoad(Utf16(path)))
        return ScriptError::LibraryDenied;

    m_loader.setFileName(path);
    if (m_loader.loadSystem())
        return S_OK;
    errorText = m_loader.errorString();
    return ScriptError::LibraryLoadFailed;
}

HRESULT KFfiLibrary::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                         JSApiArguments& arguments, KJSVariant& result,
                                         JSApiObject* resultType, KJSVariant& error)
{
    if (Member(memberId) != Member::LoadFunction)
        return S_OK;

    const KMethodCall call{arguments, result, resultType, error};
    const std::optional<KFfiDeclaration> declaration = KFfiDeclaration::from(arguments, 2);
    if (!declaration)
        return E_FAIL;
    const std::string symbol = U16StringToLocal8Bit(call.text(1));
    void* const address = ObjectAs<KFfiLibrary>(object).m_loader.resolve(symbol.c_str());
    return address ? ReturnFunction(call, address, *declaration) : ScriptError::SymbolNotFound;
}
