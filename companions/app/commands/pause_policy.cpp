/*
 * Registers as a show handler and vetoes pause requests when pausing is not allowed. A start
 * breakpoint lasts until the first pause, whichever breakpoint caused it.
 */
#include "commands/pause_policy.h"

#include <zodar/code_document.h>

PausePolicy::PausePolicy(IKJSIDE& ide, IKJSProject& project, bool mayPause)
    : m_ide(ide), m_project(project), m_mayPause(mayPause)
{
    m_ide.AddHandler(this);
    // A vetoed breakpoint would still cost time, and evaluate its condition.
    if (!mayPause) {
        // The blocks were gathered in a vector beforehand, so disabling them does not disturb the
        // walk over the enabled ones.
        for (KTextBlock& line : breakPoints())
            line.setBreakPoint(BreakPointStatus::Disabled, false, {});
    }
}

void PausePolicy::pauseAtStartOf(IKJSFunction& macro)
{
    IKJSModuleCode* const module = macro.GetModule();
    const int start = module->GetFunctions()->GetRange(&macro)->bodyStart.offset;
    const KTextBlock line = module->GetDocument()->FindBlock(start);
    // The column is relative to the line: a body at offset 57 in a line that starts at 50 gives
    // column 7.
    V8LocationBreakPoint location{.lineNumber = line.blockNumber(), .columnNumber = start - line.position()};
    BSTR id = nullptr;
    m_project.SetBreakPoint(module, &location, &id);
    m_startBreakPoint.reset(id);
}

bool PausePolicy::OnShowRequest(KShowRequest* request)
{
    if (request->argument != ShowReason::Pause)
        return true;
    // Moving the id out empties the member, so later pauses find nothing to remove.
    if (const UniqueBstr id = std::move(m_startBreakPoint))
        m_project.RemoveBreakPoint(id.get());
    request->veto = !m_mayPause;
    return m_mayPause;
}

std::vector<KTextBlock> PausePolicy::breakPoints() const
{
    std::vector<KTextBlock> lines;
    for (int index = 0; IKJSModuleBase* const module = m_project.GetModules()->GetItem(index); ++index) {
        if (const ComPtr code = Query<IKJSModuleCode>(module)) {
            for (const auto& [block, entry] : code->GetDocument()->GetEnabledBreakPoints())
                lines.push_back(code->GetDocument()->BlockFromIndex(block));
        }
    }
    return lines;
}
