#pragma once

#include <zodar/function.h>
#include <zodar/ide.h>
#include <zodar/project.h>

// Decides, while it exists, where the macros of a project pause.
class PausePolicy final : private IKShowHandler
{
public:
    // Without `mayPause` they pause nowhere, and the project's breakpoints are disabled.
    PausePolicy(IKJSIDE& ide, IKJSProject& project, bool mayPause);
    PausePolicy(const PausePolicy&) = delete;
    PausePolicy& operator=(const PausePolicy&) = delete;
    ~PausePolicy() { m_ide.RemoveHandler(this); }

    bool hasBreakPoints() const { return !breakPoints().empty(); }
    // Pauses once, at the macro's first statement. The project's top level must have run.
    void pauseAtStartOf(IKJSFunction& macro);

private:
    bool OnShowRequest(KShowRequest* request) override;
    std::vector<KTextBlock> breakPoints() const;

    IKJSIDE& m_ide;
    IKJSProject& m_project;
    bool m_mayPause;
    UniqueBstr m_startBreakPoint;
};
