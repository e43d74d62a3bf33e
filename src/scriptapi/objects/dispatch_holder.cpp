#include "scriptapi/objects/dispatch_holder.h"

#include "bridge/debugger/debugger.h"
#include "core/internals.h"

#include <zodar/execution.h>
#include <zodar/notify.h>

KJSDispatchHolder::~KJSDispatchHolder()
{
    if (m_project)
        m_project->UnadviseSink(this);
}

HRESULT KJSDispatchHolder::SetDispatch(IV8Project* engineProject, IJSDispatch* dispatch)
{
    forgetScript();
    IKJSProject* const project =
        m_ide && dispatch ? Internals(*m_ide).FindProjectById(engineProject) : nullptr;
    if (project && !project->IsClosing()) {
        m_dispatch = dispatch;
        m_project = project;
        project->AdviseSink(this);
    }
    return S_OK;
}

HRESULT KJSDispatchHolder::callScript(const char16_t* name, std::span<VARIANT> arguments, VARIANT* result)
{
    if (!m_project || m_project->IsClosing())
        return E_ABORT;

    const ComPtr<IKJSDispatchHolder> self(this);
    const ComPtr<IKJSProject> project(m_project);
    const KZybCallFrameGuard frames(Internals(*m_ide).GetDebuggerObject());
    const ExecutionScope run(*m_ide->GetExecTool(), *project);
    // Whoever heard that a run begins may have closed the project.
    if (!m_dispatch)
        return E_ABORT;
    return m_dispatch->Invoke(name, arguments.data(), static_cast<int>(arguments.size()), result);
}

void KJSDispatchHolder::holdScriptObject(bool held)
{
    if (m_dispatch)
        m_dispatch->SetWeak(!held);
}

bool KJSDispatchHolder::OnNotify(zutNotify* notify)
{
    if (notify->id == NotifyId::zutDestroy && notify->sender == m_project)
        forgetScript();
    return true;
}

void KJSDispatchHolder::forgetScript()
{
    IKJSProject* const project = std::exchange(m_project, nullptr);
    if (!project)
        return;
    m_dispatch = nullptr;
    project->UnadviseSink(this);
    OnScriptGone(project->IsClosing());
}
