#include "scriptapi/core/api_service.h"

#include "scriptapi/core/argument_check.h"
#include "scriptapi/core/error_text.h"
#include "scriptapi/core/object_types.h"
#include "scriptapi/core/type_table.h"
#include "scriptapi/vba/function_table.h"

#include <suite/dirs.h>
#include <suite/library.h>

namespace {

struct HostLibraryRow
{
    std::uint32_t applicationType;
    const char* baseName;
};

constexpr HostLibraryRow kHostLibraries[] = {
    {ApplicationType::Spreadsheet, "jsulxapi"},
    {ApplicationType::WordProcessor, "jsqelapi"},
    {ApplicationType::Presentation, "jsqvuapi"},
    {ApplicationType::PdfEditor, "jspdfapi"},
};

template <class Function>
Function* findEntryPoint(const char* baseName, const char* symbol)
{
    return vrx::ksafe::KLibrary(vrx::dirs::frameworkLibrary(baseName)).entryPoint<Function>(symbol);
}

void listMembers(const ZybPropertyList& list, IJSPropertyList& sink)
{
    for (const auto& [name, member] : list.members())
        sink.AddValue(name.c_str(), member.kind, member.id, 0);
}

bool accepts(const ZybPropertyList::Member& member, JSApiArguments& arguments, KJSVariant& error)
{
    return !member.info || CheckArguments(member.info->signature(), arguments, error);
}

} // namespace

KZybApiService::KZybApiService(IKJSIDEInternals& ide)
    : KZybApi_Mgr(ide), m_hostService(LoadHostService(ide.GetRoot()))
{
    if (m_hostService)
        m_hostService->Initialize();
    m_host = declareHostGlobals(&m_hostGlobals);

    if (auto* const init = findEntryPoint<decltype(InitRootForZyb)>("pyrnhost", "InitRootForZyb"))
        init(ide.GetRoot(), &m_rootMgr);
    m_rootMgr.Declare(m_rootObjects);
}

KZybApiService::~KZybApiService() = default;

IJSHostService* KZybApiService::LoadHostService(IKCoreObject* application)
{
    const HostLibraryRow* const row = std::ranges::find(
        kHostLibraries, application ? application->GetTypeCode() : 0, &HostLibraryRow::applicationType);
    if (row == std::end(kHostLibraries))
        return nullptr;
    auto* const init = findEntryPoint<decltype(InitJsApiHostService)>(row->baseName, "InitJsApiHostService");
    return init ? init(application) : nullptr;
}

KZybApiService::HostCallbacks KZybApiService::declareHostGlobals(IJSPropertyList* list) const
{
    HostCallbacks callbacks;
    if (const JSApiGetProperties declare = m_hostService ? m_hostService->GetGlobalProperties() : nullptr)
        declare(nullptr, {}, callbacks.getter, callbacks.setter, callbacks.method, list);
    return callbacks;
}

void KZybApiService::EnumGlobals(IV8Project* project, IJSPropertyList* sink)
{
    if (!sink)
        return;
    if (project)
        return DeclareProjectGlobals(project, *sink);
    ListOwnGlobals(*sink);
    listMembers(m_hostGlobals, *sink);
    listMembers(m_rootObjects, *sink);
}

void KZybApiService::DeclareProjectGlobals(IV8Project* project, IJSPropertyList& sink)
{
    const ComPtr found = FindProject(project);
    if (!found)
        return;
    if (m_hostService)
        m_hostService->DeclareDocumentGlobals(found->GetHost(), &sink);
    ListProjectDialogs(*found, sink);
}

void KZybApiService::DeclareGlobals(IKJSProject* project, IJSPropertyList* list)
{
    if (!list)
        return;
    if (project)
        return DeclareProjectDialogs(*project, *list);
    declareHostGlobals(list);
    DeclareGlobalObjects(list);
    m_rootMgr.Declare(*list);
    VbaGlobalDescriptors(list);
}

KJSQELEnvironment* KZybApiService::AnalyzerEnvironment()
{
    if (!m_analyzerEnvironment)
        m_analyzerEnvironment = std::make_unique<KJSQELEnvironment>(*this);
    return m_analyzerEnvironment.get();
}

bool KZybApiService::GetGlobal(IV8Project* project, const char16_t* name, KJSVariant* result,
                               MemberKind* kind, JSApiObject* type, KJSVariant* error)
{
    const std::u16string_view key = NameView(name);
    if (FindGlobalFunction(key)) {
        *kind = MemberKind::Method;
        return true;
    }
    if (getProjectGlobal(project, name, *result, *kind, type))
        return true;
    if (int typeId = kNoTypeId; FindGlobalObject(key, *result, &typeId) && DescribeOwnType(typeId, type)) {
        *kind = MemberKind::ReadOnly;
        return true;
    }
    if (const auto* const member = m_hostGlobals.Find(key); member && m_host.getter) {
        if (member->kind == MemberKind::Method)
            *kind = MemberKind::Method;
        else
            ReportError(m_host.getter(false, {}, member->id, Ide().GetHostGlobals(), *result, type, *error),
                        name, error);
        return true;
    }
    if (const auto* const root = m_rootObjects.Find(key)) {
        ReportError(m_rootMgr.GetRootObject(root->id, type, *result), name, error);
        return true;
    }
    return false;
}

bool KZybApiService::getProjectGlobal(IV8Project* project, const char16_t* name, KJSVariant& result,
                                      MemberKind& kind, JSApiObject* type)
{
    const ComPtr found = FindProject(project);
    if (!found)
        return false;
    if (m_hostService && m_hostService->GetDocumentGlobal(found->GetHost(), name, &result, &kind, type))
        return true;

    int typeId = kNoTypeId;
    if (!FindProjectDialog(*found, NameView(name), result, &typeId))
        return false;
    kind = MemberKind::ReadOnly;
    return DescribeOwnType(typeId, type);
}

bool KZybApiService::SetGlobal(IV8Project*, const char16_t* name, JSApiArguments* arguments,
                               KJSVariant* error)
{
    const auto* const member = m_hostGlobals.Find(NameView(name));
    if (!member || member->kind != MemberKind::ReadWrite || !m_host.setter)
        return false;
    if (accepts(*member, *arguments, *error)) {
        const HRESULT status = arguments->count > 0 ? m_host.setter({}, member->id, Ide().GetHostGlobals(),
                                                                    (*arguments)[0], *error)
                                                    : E_INVALIDARG;
        ReportError(status, name, error);
    }
    return true;
}

bool KZybApiService::CallGlobalFunction(IV8Project*, JSApiCall* call)
{
    // The function may wait for the user, and the host may release the root meanwhile.
    const ComPtr<IKJSIDE> owner(&Ide());

    const std::u16string_view key = NameView(call->name);
    if (const GlobalFunction* const function = FindGlobalFunction(key)) {
        if (!CheckArguments(function->signature, &call->arguments, &call->error))
            return true;
        const HRESULT status = function->handler(call);
        // A handler that says why it failed says more than its code.
        if (call->error.vt != VT_BSTR || SysStringLen(call->error.bstrVal) == 0)
            ReportError(status, call->name, &call->error);
        return true;
    }

    const auto* const member = m_hostGlobals.Find(key);
    if (!member || member->kind != MemberKind::Method || !m_host.method)
        return false;
    if (accepts(*member, call->arguments, call->error)) {
        ReportError(m_host.method(false, {}, member->id, Ide().GetHostGlobals(), call->arguments,
                                  call->result, &call->resultType, call->error),
                    call->name, &call->error);
    }
    return true;
}

bool KZybApiService::CheckArguments(const JSSignature* member, JSApiArguments* arguments, KJSVariant* error)
{
    return ::CheckArguments(*member, *arguments, *error);
}

bool KZybApiService::ReportError(HRESULT code, const char16_t* name, KJSVariant* error)
{
    if (SUCCEEDED(code))
        return false;
    if (const std::optional<QString> text = ScriptErrorText(code, name))
        error->SetString(*text);
    else if (!m_hostService || !m_hostService->DescribeError(code, name, error))
        error->SetString(GeneralErrorText());
    return true;
}

bool KZybApiService::WrapObject(const KJSVariant* value, JSApiObject* type)
{
    const bool refers = value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal;
    const VARTYPE kind = refers ? value->pvarVal->vt : value->vt;
    const VARTYPE base = kind & VT_TYPEMASK;
    if (IsEngineKind(kind) || (base != VT_UNKNOWN && base != VT_DISPATCH))
        return false;

    KJSVariant copy(*value);
    IUnknown* const object = copy.ToUnknown();
    return WrapComObject(object, type) || (m_hostService && m_hostService->DescribeObject(object, type));
}

bool KZybApiService::GetTypeInfo(int typeId, JSTypeInfo* info)
{
    if (typeId == ScriptType::Extension) {
        *info = {nullptr, u"Extention"};
        return true;
    }
    if (typeId < ScriptType::FirstOwn)
        return m_rootMgr.GetTypeInfo(typeId, info)
               || (m_hostService && m_hostService->GetTypeInfo(typeId, info));

    const JSTypeInfo* const own = FindOwnType(typeId);
    if (own)
        *info = *own;
    return own != nullptr;
}

int KZybApiService::ControlTypeId(int controlKind)
{
    return ::ControlTypeId(static_cast<ControlKind>(controlKind));
}

bool KZybApiService::DescribeControl(IKZybControl* control, JSApiObject* type)
{
    return ::DescribeControl(control, type);
}
