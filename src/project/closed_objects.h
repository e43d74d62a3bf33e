#pragma once

// What a closed object refuses. Somebody may still hold a project, a module or a window after Close(); the
// operations that would change it, run it or write it out answer a failure then, and do nothing, and those
// that would hand out a part of it to change answer null. Each family lists them once here, and its objects
// are made as its class below, so that no operation refuses on its own. Reading still works, and what tidies
// up (ReleaseForm, UnloadForms, LeaveEngineScope, OnExecutionEnd, DisconnectEvents, ReleaseApiObjects,
// RemoveBreakPoint) goes on working, since a close, or the end of a run, runs it. A test goes over every
// operation of these interfaces.
//
// A code document refuses changes in KZybCodeDocument::acceptsEdits() and isOpen(), which its cursors and
// lines ask too; a function reaches everything through its module, which it loses when the module closes.
// The collections of modules, windows and projects refuse new items once they are closing, in the operations
// that add them. The other IsClosing() checks are no refusals: code that has sent a notification, or run a
// script, asks whether that closed what it holds before it goes on.

#include "project/module_code.h"
#include "project/module_dialog.h"
#include "project/module_window.h"
#include "project/project.h"
#include "project/view_window.h"

inline constexpr HRESULT kRefusedWhenClosed = E_FAIL;

class KOpenProject : public KZybProject
{
public:
    using KZybProject::KZybProject;
    using Project = KZybProject;

    HRESULT SetName(const char16_t* name) override { return open() ? Project::SetName(name) : refused; }
    HRESULT SaveToStream(IStream** stream) override
    {
        return open() ? Project::SaveToStream(stream) : refused;
    }
    HRESULT ActivateProject() override { return open() ? Project::ActivateProject() : refused; }
    HRESULT Compile() override { return open() ? Project::Compile() : refused; }
    HRESULT PrepareExecution() override { return open() ? Project::PrepareExecution() : refused; }
    HRESULT ResetState() override { return open() ? Project::ResetState() : refused; }
    ProjectProperty* GetProperty() override { return open() ? Project::GetProperty() : nullptr; }
    HRESULT SetBreakPoint(IKJSModuleCode* module, V8LocationBreakPoint* location, BSTR* id) override
    {
        return open() ? Project::SetBreakPoint(module, location, id) : refused;
    }
    HRESULT SetModified(bool modified) override { return open() ? Project::SetModified(modified) : refused; }
    HRESULT EnterEngineScope() override { return open() ? Project::EnterEngineScope() : refused; }
    HRESULT Evaluate(const char16_t* expression, VARIANT* result) override
    {
        return open() ? Project::Evaluate(expression, result) : refused;
    }
    HRESULT StartRecording(const char16_t* name, const char16_t* description) override
    {
        return open() ? Project::StartRecording(name, description) : refused;
    }
    IKJSModuleCode* GetMacroModule() override { return open() ? Project::GetMacroModule() : nullptr; }
    HRESULT SetFunctionShortcut(IKJSFunction* function, const char16_t* text) override
    {
        return open() ? Project::SetFunctionShortcut(function, text) : refused;
    }
    HRESULT SetFunctionDescription(const char16_t* name, const char16_t* text) override
    {
        return open() ? Project::SetFunctionDescription(name, text) : refused;
    }
    bool RunMacroByShortcut(char16_t character) override
    {
        return open() && Project::RunMacroByShortcut(character);
    }
    ModuleFileResult ImportModule(const char16_t* path, QString* name) override
    {
        return open() ? Project::ImportModule(path, name) : ModuleFileResult::FileUnusable;
    }
    ModuleFileResult ExportModule(const char16_t* path, IKJSModuleBase* module) override
    {
        return open(module) ? Project::ExportModule(path, module) : ModuleFileResult::FileUnusable;
    }
    ModuleFileResult InsertFileText(const char16_t* path, IKJSModuleBase* module, QString* name) override
    {
        return open(module) ? Project::InsertFileText(path, module, name) : ModuleFileResult::FileUnusable;
    }
    HRESULT OnCodeChanged() override { return open() ? Project::OnCodeChanged() : refused; }
    HRESULT BeforeRun(bool ofMacro) override { return open() ? Project::BeforeRun(ofMacro) : refused; }
    HRESULT SetUserValue(int value) override { return open() ? Project::SetUserValue(value) : refused; }
    HRESULT SetMode(int mode) override { return open() ? Project::SetMode(mode) : refused; }
    HRESULT OnExecutionBegin() override { return open() ? Project::OnExecutionBegin() : refused; }
    HRESULT ConvertVbaProject(void* argument) override
    {
        return open() ? Project::ConvertVbaProject(argument) : refused;
    }
    HRESULT CallEventHandler(const char16_t* name, DISPPARAMS* arguments, VARIANT* result,
                             EXCEPINFO* exception, std::uint32_t* badArgument) override
    {
        return open() ? Project::CallEventHandler(name, arguments, result, exception, badArgument) : refused;
    }

private:
    static constexpr HRESULT refused = kRefusedWhenClosed;
    bool open() { return !IsClosing(); }
    // A module that was deleted is closed too.
    bool open(IKJSModuleBase* module) { return open() && !(module && module->IsClosing()); }
};

// What code modules and dialog modules share.
template <class Module>
class KOpenModuleBase : public Module
{
public:
    HRESULT SetName(const char16_t* name) override { return open() ? Module::SetName(name) : refused; }
    HRESULT Activate() override { return open() ? Module::Activate() : refused; }
    HRESULT Delete() override { return open() ? Module::Delete() : refused; }
    HRESULT SetChanged(bool changed) override { return open() ? Module::SetChanged(changed) : refused; }
    HRESULT SetModified(bool modified) override { return open() ? Module::SetModified(modified) : refused; }

protected:
    static constexpr HRESULT refused = kRefusedWhenClosed;
    bool open() { return !this->IsClosing(); }
};

class KOpenModuleCode : public KOpenModuleBase<KZybModuleCode>
{
public:
    HRESULT SetCursorLine(int line) override
    {
        return open() ? KZybModuleCode::SetCursorLine(line) : refused;
    }
    HRESULT SetCursorColumn(int column) override
    {
        return open() ? KZybModuleCode::SetCursorColumn(column) : refused;
    }
    ModuleFileResult LoadFromFile(QString path) override
    {
        return open() ? KZybModuleCode::LoadFromFile(std::move(path)) : ModuleFileResult::FileUnusable;
    }
    HRESULT InsertCode(QString text) override
    {
        return open() ? KZybModuleCode::InsertCode(std::move(text)) : refused;
    }
    HRESULT InsertTextAtLine(int line, QString text) override
    {
        return open() ? KZybModuleCode::InsertTextAtLine(line, std::move(text)) : refused;
    }
    HRESULT DeleteLines(int first, int count) override
    {
        return open() ? KZybModuleCode::DeleteLines(first, count) : refused;
    }
    HRESULT CreateFunction(const char16_t* eventName, const char16_t* objectName) override
    {
        return open() ? KZybModuleCode::CreateFunction(eventName, objectName) : refused;
    }
};

class KOpenModuleDialog : public KOpenModuleBase<KZybModuleDialog>
{
public:
    IKZybControlObject* GetFormData() override { return open() ? KZybModuleDialog::GetFormData() : nullptr; }
    IKZybFormObject* GetFormObject() override { return open() ? KZybModuleDialog::GetFormObject() : nullptr; }
    IKZybControlsApi* GetControlsApiObject() override
    {
        return open() ? KZybModuleDialog::GetControlsApiObject() : nullptr;
    }
    HRESULT GetControlsApi(IKZybControlsApi** api) override
    {
        return open() ? KZybModuleDialog::GetControlsApi(api) : refused;
    }
    HRESULT ShowForm() override { return open() ? KZybModuleDialog::ShowForm() : refused; }
    HRESULT ShowFormWith(int first, int second) override
    {
        return open() ? KZybModuleDialog::ShowFormWith(first, second) : refused;
    }
    HRESULT NotifyControl() override { return open() ? KZybModuleDialog::NotifyControl() : refused; }
    HRESULT NotifyControlValue(int value) override
    {
        return open() ? KZybModuleDialog::NotifyControlValue(value) : refused;
    }
};

// What module windows and view windows share.
template <class Window>
class KOpenWindow : public Window
{
public:
    using Window::Window;

    HRESULT SetCaption(QString caption) override
    {
        return open() ? Window::SetCaption(std::move(caption)) : refused;
    }
    HRESULT RefreshMetric1(int* value) override { return open() ? Window::RefreshMetric1(value) : refused; }
    HRESULT SetMetric1(int value) override { return open() ? Window::SetMetric1(value) : refused; }
    HRESULT RefreshMetric2(int* value) override { return open() ? Window::RefreshMetric2(value) : refused; }
    HRESULT SetMetric2(int value) override { return open() ? Window::SetMetric2(value) : refused; }
    HRESULT RefreshMetric3(int* value) override { return open() ? Window::RefreshMetric3(value) : refused; }
    HRESULT SetMetric3(int value) override { return open() ? Window::SetMetric3(value) : refused; }
    HRESULT RefreshMetric4(int* value) override { return open() ? Window::RefreshMetric4(value) : refused; }
    HRESULT SetMetric4(int value) override { return open() ? Window::SetMetric4(value) : refused; }
    HRESULT SetVisible(int visible) override { return open() ? Window::SetVisible(visible) : refused; }
    HRESULT SetVisibleSilently(int visible) override
    {
        return open() ? Window::SetVisibleSilently(visible) : refused;
    }

protected:
    static constexpr HRESULT refused = kRefusedWhenClosed;
    bool open() { return !this->IsClosing(); }
};

using KOpenViewWindow = KOpenWindow<KZybViewWindow>;

class KOpenModuleWindow : public KOpenWindow<KZybModuleWindow>
{
public:
    HRESULT Activate() override { return open() ? KZybModuleWindow::Activate() : refused; }
    HRESULT AttachCursor() override { return open() ? KZybModuleWindow::AttachCursor() : refused; }
    HRESULT SetId(int id) override { return open() ? KZybModuleWindow::SetId(id) : refused; }
    HRESULT SetCursorPosition(int position) override
    {
        return open() ? KZybModuleWindow::SetCursorPosition(position) : refused;
    }
    HRESULT SetCursorLine(int line) override
    {
        return open() ? KZybModuleWindow::SetCursorLine(line) : refused;
    }
    HRESULT SetCursorColumn(int column) override
    {
        return open() ? KZybModuleWindow::SetCursorColumn(column) : refused;
    }
    HRESULT ChangeHiddenLineCount(bool hidden) override
    {
        return open() ? KZybModuleWindow::ChangeHiddenLineCount(hidden) : refused;
    }
    HRESULT RefreshMetric5(int* value) override
    {
        return open() ? KZybModuleWindow::RefreshMetric5(value) : refused;
    }
    HRESULT SetMetric5(int value) override { return open() ? KZybModuleWindow::SetMetric5(value) : refused; }
    HRESULT RefreshWindowState(ModuleWindowState* state) override
    {
        return open() ? KZybModuleWindow::RefreshWindowState(state) : refused;
    }
    HRESULT SetWindowState(ModuleWindowState state) override
    {
        return open() ? KZybModuleWindow::SetWindowState(state) : refused;
    }
    HRESULT SetSelection(int startLine, int startColumn, int endLine, int endColumn) override
    {
        return open() ? KZybModuleWindow::SetSelection(startLine, startColumn, endLine, endColumn) : refused;
    }
    HRESULT SendRequest316() override { return open() ? KZybModuleWindow::SendRequest316() : refused; }
    HRESULT SendRequest315() override { return open() ? KZybModuleWindow::SendRequest315() : refused; }
};
