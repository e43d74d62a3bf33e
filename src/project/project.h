#pragma once

#include "analysis/assist/analyzer.h"
#include "core/internals.h"
#include "project/engine_lines.h"
#include "project/events/event_sink.h"
#include "project/module_code.h"
#include "project/module_dialog.h"
#include "project/modules.h"

#include <zodar/engine.h>

#include <optional>
#include <unordered_map>

// Any notification and any script may close the project, so its operations hold it while they run.
class KZybProject : public KCoreObject<IKJSProjectInternals>, public IKJSEventCaller, public IProjectHost
{
public:
    explicit KZybProject(IKJSIDEInternals& ide);
    ~KZybProject() override;
    void Init(IKHostDocument& document, DocumentEvent kind);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override { return KCoreObject::AddRef(); }
    std::uint32_t Release() override { return KCoreObject::Release(); }
    void OnDetached() override;

    // project.cpp
    const char16_t* GetName() override { return Utf16(m_name); }
    HRESULT SetName(const char16_t* name) override;
    IKHostDocument* GetHost() override { return m_document; }
    IKJSModules* GetModules() override { return m_modules.get(); }
    IKJSModuleBase* GetActiveModule() override { return CurrentItem(*m_modules); }
    IKZybModuleWindow* GetActiveWindow() override;
    HRESULT ActivateProject() override;
    IKJSProjFuncs* GetFunctions() override;
    HRESULT SetModified(bool modified) override;
    bool IsModified() override { return m_modified; }
    bool IsCodeChanged() override;
    HRESULT OnCodeChanged() override;
    HRESULT ReleaseApiObjects() override;
    IKJSCodeAnalyzer* GetCodeAnalyzer() override;
    HRESULT UnloadForms() override;
    HRESULT SetUserValue(int value) override;
    int GetUserValue() override { return m_userValue; }
    HRESULT SetMode(int mode) override;
    int GetMode() override { return m_mode; }
    bool HasContent() override;
    HRESULT DisconnectEvents() override;
    HRESULT ConvertVbaProject(void* argument) override;
    IKJSIDEInternals* GetIDE() override { return m_ide.get(); }
    IV8Project* GetEngineProject() override { return m_engineProject.get(); }
    // The function lists and the analyser no longer match the modules.
    void InvalidateAnalysis();
    void OnModuleRemoved(IKCoreObject* module);

    // project_document.cpp
    HRESULT SaveToStream(IStream** stream) override;
    // Reads what it can. How the document was damaged, if it was.
    DocumentDamages LoadFromStream(IStream& stream);

    // project_files.cpp
    ModuleFileResult ImportModule(const char16_t* path, QString* name) override;
    ModuleFileResult ExportModule(const char16_t* path, IKJSModuleBase* module) override;
    ModuleFileResult InsertFileText(const char16_t* path, IKJSModuleBase* module, QString* name) override;

    // project_macros.cpp
    ProjectProperty* GetProperty() override { return &m_property; }
    const char16_t* GetFunctionShortcut(IKJSFunction* function) override;
    HRESULT SetFunctionShortcut(IKJSFunction* function, const char16_t* text) override;
    const char16_t* GetFunctionDescription(IKJSFunction* function) override;
    HRESULT SetFunctionDescription(const char16_t* name, const char16_t* text) override;
    bool RunMacroByShortcut(char16_t character) override;
    HRESULT StartRecording(const char16_t* name, const char16_t* description) override;
    IKJSModuleCode* GetMacroModule() override;
    // An identifier that JavaScript does not reserve, nor the global object hold fixed, so that
    // `function NAME()` declares it.
    static bool IsMacroName(QStringView name);
    // A macro name that no let, const or class at the top level of a code module holds, with which a
    // function would keep the project's script from compiling; nor a var, or a function in a block, which
    // would be assigned over the macro; nor a form, whose name scripts reach first.
    bool CanDeclareMacro(QStringView name);
    // One that no function of the project holds either, which would hide the new macro or be hidden by it.
    bool CanRecordMacro(QStringView name);
    // Shows the editor, and has it ask for the password if the project is locked. False when it stays so.
    bool ShowUnlocked();

    // project_run.cpp
    HRESULT Compile() override;
    HRESULT PrepareExecution() override;
    HRESULT Evaluate(const char16_t* expression, VARIANT* result) override;
    HRESULT CallEventHandler(const char16_t* name, DISPPARAMS* arguments, VARIANT* result, EXCEPINFO*,
                             std::uint32_t*) override;
    HRESULT EnterEngineScope() override;
    HRESULT LeaveEngineScope() override;
    bool IsEngineScopeActive() override;
    HRESULT OnExecutionBegin() override;
    HRESULT OnExecutionEnd() override;
    HRESULT BeforeRun(bool ofMacro) override;
    int QueryHostState() override;
    bool CanRunMacros() override { return m_document && m_document->QueryRunPermission() == 0; }
    HRESULT ResetState() override;
    ProjectState GetState() override { return m_state; }
    int GetScriptId() override { return m_scriptId; }
    // With the function that was picked, which is refused when the name calls another one.
    HRESULT RunMacro(const char16_t* name, VARIANT* arguments, int count, VARIANT* result,
                     IKJSFunction* picked = nullptr);

    // project_locations.cpp
    IKJSModuleCode* FindModuleByLocation(int* line) override;
    HRESULT SetBreakPoint(IKJSModuleCode* module, V8LocationBreakPoint* location, BSTR* id) override;
    HRESULT RemoveBreakPoint(const char16_t* id) override;
    void RestoreBreakPoints() override;
    void OnUncaughtException(BSTR message, const V8ExceptionDetail* given) override;
    const char16_t* FindModuleOfLine(std::int32_t* line) override;

private:
    class ExecCallback;

    struct FunctionData
    {
        QString shortcut;
        QString description;
    };

    std::vector<ComPtr<KZybModuleCode>> codeModules() const { return m_modules->ItemsOf<KZybModuleCode>(); }
    ComPtr<IKJSModuleCode> addCodeModule();
    void RebuildFunctions();
    void connectEvents(IKCoreObject* hostObject);

    void SaveFunctionsData(TiXmlElement& parent);
    void LoadFunctionsData(const TiXmlElement& all);

    ModuleFileResult CheckModuleName(const QString& name);
    ModuleFileResult ImportCodeText(QString& text, QString& name, IKJSModuleBase* exempt);
    ModuleFileResult importDialog(const TiXmlElement& element, QString& name);
    ModuleFileResult importCode(QString text, QString& name);

    const FunctionData* dataOf(IKJSFunction* function) const;
    IKJSModuleCode* CreateCodeModule(const QString& name);

    template <class Step>
    bool callEngine(Step step);
    bool CompileProject();
    bool passesDiagnostics();
    QString takeJoinedScript();
    void releaseScript();
    bool runTopLevel();
    bool isHidden(IKJSFunction& picked);
    // A failure of a run at an offset of a module, announced as an exception there.
    void reportAt(IKJSModuleCode& module, int offset, const QString& message);
    // Shows the editor for an exception, unless the handlers refuse.
    bool showsException();
    // On the window of the module, or on the root without one.
    void announceException(IKJSModuleCode* module, BSTR message, const V8ExceptionDetail& detail);

    // Held, since a run that closes the project, or the root, still has to end.
    const ComPtr<IKJSIDEInternals> m_ide;
    IKHostDocument* m_document = nullptr;
    const ComPtr<KZybModules> m_modules = nubo::KComObject<KZybModules>::Create();
    const ComPtr<KZybProjFunctions> m_functions = nubo::KComObject<KZybProjFunctions>::Create();
    bool m_functionsStale = false;
    bool m_rebuildingFunctions = false;
    std::unique_ptr<KJSAstAnalyzer> m_analyzer;              // made on first use
    std::vector<ComPtr<KZybDispEventSinkImpl>> m_eventSinks; // the application's, then the document's

    QString m_name = "Project";
    ProjectProperty m_property;
    // By name, whether or not there is such a function. Its nodes stay put, so texts lent out stay valid.
    std::unordered_map<QString, FunctionData> m_functionData;
    std::optional<TiXmlElement> m_extension; // somebody else's part of the project document
    int m_userValue = 0;
    int m_mode = 1;
    bool m_modified = false;

    ComPtr<IV8Engine> m_engine; // a closed root lets go of it
    UniqueV8Project m_engineProject;
    int m_scriptId = 0;
    KEngineLines m_engineLines;
    ProjectState m_state = ProjectState::None;
    bool m_codeModuleRemoved = false; // since the last compile
};

// The library makes every project itself.
inline KZybProject& ProjectOf(IKJSProject& project)
{
    return static_cast<KZybProject&>(project);
}
