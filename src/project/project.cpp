#include "project/project.h"

#include "analysis/syntax/outmost_functions.h"
#include "bridge/debugger/debugger.h"
#include "project/function.h"
#include "project/vba_converter.h"
#include "scriptapi/core/api_service.h"

#include <zodar/host_api.h>

#include <QScopedValueRollback>

KZybProject::KZybProject(IKJSIDEInternals& ide) : m_ide(&ide) {}

KZybProject::~KZybProject() = default;

void KZybProject::Init(IKHostDocument& document, DocumentEvent kind)
{
    m_document = &document;
    Attach(document.GetRoot(), m_ide.get());
    InitChild(*m_modules, *this);
    if (kind != DocumentEvent::OpenedWithoutEvents && !IsClosing()) {
        connectEvents(document.GetRoot());
        connectEvents(&document);
    }
    m_engine = m_ide->GetEngine();
    if (m_engine)
        m_engineProject.reset(m_engine->CreateProject(GetName()));
    InitChild(*m_functions, *this);
}

HRESULT KZybProject::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IKJSProject, IKCoreObject, IKJSEventCaller>(this, iid, object);
}

void KZybProject::OnDetached()
{
    if (IsEngineScopeActive())
        GetDebugger()->PrepareRun();
    DisconnectEvents();
    if (m_engineProject) {
        ReleaseApiObjects();
        m_engineProject->Detach();
    }
    m_state = ProjectState::None;
    m_document = nullptr;
}

HRESULT KZybProject::SetName(const char16_t* name)
{
    if (!CheckName(name)) {
        Notify(*m_ide, NotifyId::NameRejected, this);
        return S_OK;
    }
    m_name = QStringView(name).toString();
    if (m_engineProject)
        m_engineProject->Rename(GetName());
    ResetState();
    Notify(*m_ide, NotifyId::ProjectRenamed, this);
    return S_OK;
}

IKZybModuleWindow* KZybProject::GetActiveWindow()
{
    IKJSModuleBase* const module = GetActiveModule();
    return module ? module->GetWindow() : nullptr;
}

HRESULT KZybProject::ActivateProject()
{
    ActivateInScope();
    return S_OK;
}

IKJSProjFuncs* KZybProject::GetFunctions()
{
    const ComPtr self(this);
    RebuildFunctions();
    return HasParent() ? m_functions.get() : nullptr;
}

HRESULT KZybProject::SetModified(bool modified)
{
    m_modified = modified;
    if (m_document)
        m_document->SetModified(true);
    return S_OK;
}

bool KZybProject::IsCodeChanged()
{
    return m_codeModuleRemoved || m_modules->FindItem(std::mem_fn(&IKJSModuleBase::IsChanged));
}

HRESULT KZybProject::OnCodeChanged()
{
    InvalidateAnalysis();
    if (IJSHostService* const service = m_document ? m_ide->GetHostService() : nullptr)
        service->OnCodeChanged(m_document);
    return S_OK;
}

HRESULT KZybProject::ReleaseApiObjects()
{
    if (m_engineProject)
        GetApiServiceObject()->RemoveProjectObjects(m_engineProject.get());
    return S_OK;
}

IKJSCodeAnalyzer* KZybProject::GetCodeAnalyzer()
{
    if (!m_analyzer)
        m_analyzer = std::make_unique<KJSAstAnalyzer>(*this, *GetApiServiceObject()->AnalyzerEnvironment());
    return m_analyzer.get();
}

HRESULT KZybProject::UnloadForms()
{
    const std::vector dialogs = m_modules->ItemsOf<IKJSModuleDialog>();
    if (std::ranges::none_of(dialogs, &IKJSModuleDialog::IsFormBusy))
        std::ranges::for_each(dialogs, &IKJSModuleDialog::ReleaseForm);
    return S_OK;
}

HRESULT KZybProject::SetUserValue(int value)
{
    m_userValue = value;
    return S_OK;
}

HRESULT KZybProject::SetMode(int mode)
{
    if (std::exchange(m_mode, mode) != mode)
        Notify<NotifyId::ProjectModeChanged>(*m_ide, this, mode);
    return S_OK;
}

bool KZybProject::HasContent()
{
    if (m_modules->GetCount() != 1)
        return m_modules->GetCount() > 1;
    auto* const only = dynamic_cast<KZybModuleCode*>(m_modules->At(0));
    return !only || !only->IsEmptyDefault();
}

void KZybProject::connectEvents(IKCoreObject* hostObject)
{
    m_eventSinks.emplace_back(nubo::KComObject<KZybDispEventSinkImpl>::Create())->Advise(hostObject, this);
}

HRESULT KZybProject::DisconnectEvents()
{
    std::ranges::for_each(std::exchange(m_eventSinks, {}), &KZybDispEventSinkImpl::Unadvise);
    return S_OK;
}

HRESULT KZybProject::ConvertVbaProject(void* argument)
{
    m_ide->GetSettings()->SetDisallowIdRedeclaration(false);
    m_ide->GetSettings()->SetDisallowInvalidExpressionInGlobal(false);
    return VbaConverterLibrary::Instance().ConvertVbaToJs(m_document, argument);
}

void KZybProject::InvalidateAnalysis()
{
    m_functionsStale = true;
    if (m_analyzer)
        m_analyzer->Invalidate();
}

void KZybProject::OnModuleRemoved(IKCoreObject* module)
{
    if (Query<IKJSModuleCode>(module))
        m_codeModuleRemoved = true;
    InvalidateAnalysis();
}

ComPtr<IKJSModuleCode> KZybProject::addCodeModule()
{
    return Query<IKJSModuleCode>(m_modules->AddModule(ModuleType::Code, false));
}

// Whoever hears of the rebuild and asks for a list gets it as far as it has come.
void KZybProject::RebuildFunctions()
{
    if (m_rebuildingFunctions || !std::exchange(m_functionsStale, false))
        return;
    const QScopedValueRollback rebuilding(m_rebuildingFunctions, true);

    const std::vector modules = codeModules();
    m_functions->Clear();
    for (const ComPtr<KZybModuleCode>& module : modules)
        module->GetFunctions()->Clear();

    for (const ComPtr<KZybModuleCode>& module : modules) {
        std::vector<KJSOutMostFuncInfo> records;
        KJSLint::collectOutMostFunctions(module.get(), &records);
        for (KJSOutMostFuncInfo& record : records) {
            if (module->IsClosing())
                break;
            const ComPtr function = nubo::KComObject<KZybFunction>::Create();
            function->SetInfo(module.get(), std::move(record.name), std::move(record.paramNames),
                              std::move(record.paramKinds));
            m_functions->Add(function.get());
            module->GetFunctions()->Add(function.get(),
                                        {record.start, record.end, record.bodyStart, record.bodyEnd});
        }
    }
}
