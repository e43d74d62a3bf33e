/*
 * Passes the host's commands and requests on to the root object and its debugger. Reference counts
 * go to m_ide as well, so a reference to this object keeps the root alive. A pause runs from
 * ExecuteCommand() through onPaused(), which sets m_paused, and onResumed() clears it again.
 */
#include "root/host_interface.h"

#include "bridge/debugger/debugger.h"
#include "root/builtin_scripts.h"
#include "root/ide.h"
#include "scriptapi/core/api_service.h"

#include <zodar/host_api.h>

HRESULT KZybHostInterface::QueryInterface(const IID& iid, void** object)
{
    return m_ide.QueryInterface(iid, object);
}

std::uint32_t KZybHostInterface::AddRef()
{
    return m_ide.AddRef();
}

std::uint32_t KZybHostInterface::Release()
{
    return m_ide.Release();
}

bool KZybHostInterface::ExecuteCommand(const HostCommand* command)
{
    if (!command)
        return false;

    // Handlers may release the host's reference while a command is still running.
    const ComPtr self(this);
    switch (command->command) {
    case HostCommandId::Nothing:
        return true;
    case HostCommandId::LoadBuiltinScripts:
        // The command counts as handled even without a loader.
        if (command->loader)
            LoadBuiltinScripts(*command->loader, m_ide.GetHostApplication());
        return true;
    case HostCommandId::Paused:
        onPaused(command->argument);
        return true;
    case HostCommandId::Resumed:
        onResumed();
        return true;
    case HostCommandId::ConsoleEvent:
        m_ide.GetDebuggerObject()->OnConsoleMessage(command->argument);
        return true;
    }
    return false;
}

bool KZybHostInterface::Notify281(BSTR text)
{
    return Notify<NotifyId::OutputText>(m_ide, &m_ide, text);
}

bool KZybHostInterface::ShowAt(const char16_t* first, const char16_t* second)
{
    const ComPtr self(this);
    // The editor is shown before listeners are asked to show the place.
    m_ide.ShowEditor(NotifyId::EditorShownAtPause);
    return Notify<NotifyId::ShowAtRequested>(m_ide, &m_ide, first, second);
}

IZYBApiService* KZybHostInterface::GetApiService()
{
    return m_ide.GetApiServiceObject();
}

bool KZybHostInterface::Notify292()
{
    const ComPtr self(this);
    // The request is sent only if CallHandlers() returns true.
    return m_ide.CallHandlers(ShowReason::Pause) && Notify(m_ide, NotifyId::HostRequest292, &m_ide);
}

bool KZybHostInterface::Notify293()
{
    return Notify(m_ide, NotifyId::HostRequest293, &m_ide);
}

bool KZybHostInterface::IsExecutionDisabled()
{
    return m_ide.IsExecutionDisabled();
}

void KZybHostInterface::onPaused(const char16_t* event)
{
    // When the handlers decline, neither m_paused nor the debugger changes, yet ExecuteCommand()
    // still returns true.
    if (!m_ide.CallHandlers(ShowReason::Pause))
        return;
    m_ide.ShowEditor(NotifyId::EditorShownAtPause);
    if (IJSHostService* const service = m_ide.GetHostService())
        service->OnPaused();
    m_paused = true;

    KZybDebugger& debugger = *m_ide.GetDebuggerObject();
    // Flushing comes before the event, so waiting text is dealt with ahead of the pause.
    debugger.FlushPendingText();
    debugger.SetSuspended(false);
    debugger.OnPaused(event);
}

void KZybHostInterface::onResumed()
{
    if (IJSHostService* const service = m_ide.GetHostService())
        service->OnResumed();
    m_paused = false;
    // A null event is how the debugger learns that the pause is over.
    m_ide.GetDebuggerObject()->OnPaused(nullptr);
}
