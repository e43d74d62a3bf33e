/*
 * Counts nested runs so that only the outermost one is announced, while the engine scope is
 * entered and left at each level. BeginOnce() leaves its run open until EndPending().
 */
#include "root/exec_tool.h"

#include <zodar/notify.h>

HRESULT KZYBExecTool::Begin(IKJSProject* project)
{
    const ComPtr held(project);
    if (!project)
        return E_INVALIDARG;
    if (m_runDepth == 0) {
        Notify(m_owner, NotifyId::RunBegins, &m_owner);
        project->OnExecutionBegin();
    }
    ++m_runDepth;
    return project->EnterEngineScope();
}

HRESULT KZYBExecTool::End(IKJSProject* project)
{
    const ComPtr held(project);
    if (!project)
        return E_INVALIDARG;
    if (--m_runDepth == 0) {
        Notify(m_owner, NotifyId::RunEnded, &m_owner);
        project->OnExecutionEnd();
    }
    return project->LeaveEngineScope();
}

int KZYBExecTool::EndBatch()
{
    const ComPtr owner(&m_owner);
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        EndPending();
    return m_batchDepth;
}

HRESULT KZYBExecTool::BeginOnce(IKJSProject* project)
{
    if (!project)
        return E_INVALIDARG;
    return m_pending.try_emplace(project, project).second ? Begin(project) : S_OK;
}

void KZYBExecTool::EndPending()
{
    // The map is emptied before the walk, so a BeginOnce() made by a listener starts a new entry
    // and does not disturb the loop.
    for (const auto& [project, held] : std::exchange(m_pending, {}))
        End(project);
}
