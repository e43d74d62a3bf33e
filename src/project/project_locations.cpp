// Between the lines of the joined script, which the engine knows, and those of the modules.

#include "project/project.h"

#include <zodar/debugger.h>
#include <zodar/module_file_lines.h>

IKJSModuleCode* KZybProject::FindModuleByLocation(int* line)
{
    if (!line || *line < 0)
        return nullptr;
    *line = m_engineLines.fromEngine(*line);
    for (const ComPtr<KZybModuleCode>& module : codeModules()) {
        if (*line < module->GetLineCount())
            return module.get();
        *line -= module->GetLineCount();
    }
    return nullptr;
}

const char16_t* KZybProject::FindModuleOfLine(std::int32_t* line)
{
    IKJSModuleCode* const module = FindModuleByLocation(line);
    if (!module)
        return nullptr;
    // A stack is read by the user, who counts the lines of the module's file.
    *line = FileLineOf(*module, *line);
    return module->GetName();
}

HRESULT KZybProject::SetBreakPoint(IKJSModuleCode* module, V8LocationBreakPoint* location, BSTR* id)
{
    if (!module || !location || !id)
        return E_FAIL;
    // Line counts are taken from the modules as they are now, so they fit the compiled script only
    // while the code is unchanged.
    if (m_state < ProjectState::Started || IsCodeChanged())
        return E_ABORT;
    if (m_scriptId == 0)
        return E_FAIL;

    location->scriptId = m_scriptId;
    for (const ComPtr<KZybModuleCode>& before : codeModules()) {
        if (before.get() == module)
            break;
        location->lineNumber += before->GetLineCount();
    }
    location->lineNumber = m_engineLines.toEngine(location->lineNumber);
    if (!m_ide->GetDebugger()->SetBreakPointAtLocation(location, id))
        return E_FAIL;
    // This also turns the line in `location` back into one of the module, which is what the caller
    // finds there on success.
    if (FindModuleByLocation(&location->lineNumber) == module)
        return S_OK;

    // The engine found no code before the module's end, and went on into another.
    const UniqueBstr stray(std::exchange(*id, nullptr));
    // The id was taken back from the caller, who gets null with the failure; `stray` frees the
    // string on return.
    RemoveBreakPoint(stray.get());
    return E_FAIL;
}

HRESULT KZybProject::RemoveBreakPoint(const char16_t* id)
{
    if (!id)
        return E_FAIL;
    if (m_state < ProjectState::Started)
        return E_ABORT;
    return m_ide->GetDebugger()->RemoveBreakPoint(id) ? S_OK : E_FAIL;
}

void KZybProject::RestoreBreakPoints()
{
    if (m_scriptId != 0)
        std::ranges::for_each(codeModules(), &KZybModuleCode::ReplayBreakPoints);
}

void KZybProject::OnUncaughtException(BSTR message, const V8ExceptionDetail* given)
{
    const ComPtr self(this);
    if (!showsException())
        return;

    V8ExceptionDetail detail = given ? *given : V8ExceptionDetail();
    // A script that fails to compile has no id yet.
    const bool isOwnScript = m_state != ProjectState::Started || detail.scriptId == m_scriptId;
    // A copy, because FindModuleByLocation changes the line even when it finds no module. The
    // engine's own line then stays in `detail`.
    int line = detail.lineNumber;
    const ComPtr module(isOwnScript ? FindModuleByLocation(&line) : nullptr);
    if (module)
        detail.lineNumber = line;
    announceException(module.get(), message, detail);
}

void KZybProject::reportAt(IKJSModuleCode& module, int offset, const QString& message)
{
    const ComPtr self(this);
    const ComPtr held(&module);
    if (!showsException())
        return;
    const KTextBlock line = module.GetDocument()->FindBlock(offset);
    const int column = offset - line.position();
    // The block number is already a line of the module, so no translation is needed. Equal columns
    // mark a point, not a range.
    const V8ExceptionDetail detail{
        .scriptId = m_scriptId, .lineNumber = line.blockNumber(), .startColumn = column, .endColumn = column};
    announceException(&module, MakeBstr(message).get(), detail);
}

// The handlers are asked first, so the IDE does not appear when they decline.
bool KZybProject::showsException()
{
    if (IsClosing() || !m_ide->CallHandlers(ShowReason::Exception))
        return false;
    m_ide->ShowIDE();
    return true;
}

void KZybProject::announceException(IKJSModuleCode* module, BSTR message, const V8ExceptionDetail& detail)
{
    if (!module) {
        Notify<NotifyId::ScriptException>(*m_ide, this, message, &detail);
        return;
    }
    const ComPtr window(module->GetWindow());
    if (window)
        window->SetVisible(true);
    // The notification goes out from the module's window where there is one, otherwise from the
    // IDE; the module is named as its subject either way.
    Notify<NotifyId::ScriptException>(window ? static_cast<IKCoreObject&>(*window) : *m_ide, module, message,
                                      &detail);
}
