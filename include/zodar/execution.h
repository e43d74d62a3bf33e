#pragma once

#include <zodar/project.h>

// Knows whether a macro is running. Only the outermost of nested runs is announced. The IDE root owns it.
struct IZYBExecTool
{
    // Prefer an ExecutionScope.
    virtual HRESULT Begin(IKJSProject* project) = 0;
    virtual HRESULT End(IKJSProject* project) = 0;
    virtual bool IsRunning() = 0;

    // In a batch, a project that has run counts as running until the outermost batch ends. These two answer
    // the new depth.
    virtual int BeginBatch() = 0;
    virtual int EndBatch() = 0;
    virtual bool IsInBatch() = 0;
    virtual HRESULT BeginOnce(IKJSProject* project) = 0;

protected:
    ~IZYBExecTool() = default;
};

// Counts its lifetime as a run of the project. It keeps the project alive, and so the tracker too.
class ExecutionScope
{
public:
    ExecutionScope(IZYBExecTool& tracker, IKJSProject& project)
        : m_tracker(tracker), m_project(&project), m_endsWithBatch(tracker.IsInBatch())
    {
        if (m_endsWithBatch)
            tracker.BeginOnce(&project);
        else
            tracker.Begin(&project);
    }
    ExecutionScope(const ExecutionScope&) = delete;
    ExecutionScope& operator=(const ExecutionScope&) = delete;

    ~ExecutionScope()
    {
        if (!m_endsWithBatch)
            m_tracker.End(m_project.get());
    }

private:
    IZYBExecTool& m_tracker;
    ComPtr<IKJSProject> m_project;
    bool m_endsWithBatch;
};
