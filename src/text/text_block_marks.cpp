// A line's breakpoint and bookmark. The line's status and the document's lists change together.

#include <zodar/text_block.h>

#include "text/code_document.h"

#include <zodar/module.h>
#include <zodar/project.h>

namespace {

// The notification goes out even when the document has no module to mark as modified.
void announceMarks(KZybCodeDocument& document)
{
    if (const ComPtr module = document.GetCodeModule())
        module->SetModified(true);
    document.announce<NotifyId::CodeDocMarkersChanged>();
}

} // namespace

// Disabling or removing needs no answer from the engine and is done at once. Enabling withdraws
// the line's old engine breakpoints, asks for a new one, and records it on the line that the
// engine chose. True means that the request was handled, even if the engine refused and the line
// ends up with no breakpoint.
bool KTextBlock::setBreakPoint(BreakPointStatus status, bool withCondition, const QString& condition)
{
    if (!marksMayChange())
        return false;

    nubo::vyx_wstring kept = condition.toStdU16String();
    // A call without a condition keeps the one the line already has: enabling a disabled
    // breakpoint with `x > 3` leaves `x > 3` in force.
    if (!withCondition && breakPointStatus() != BreakPointStatus::None) {
        kept = breakPointCondition().toStdU16String();
        withCondition = !kept.empty();
    }
    if (status != BreakPointStatus::Enabled) {
        _setBreakPoint(status, kept, {});
        return true;
    }
    // Tested only for enabling, so a breakpoint on a line that has since become blank can still be
    // disabled or removed.
    if (text().trimmed().isEmpty())
        return false;

    // Holds the document through the calls to the engine. `line` is a copy, because it may be
    // exchanged for another line below.
    const ComPtr document(m_document);
    KTextBlock line = *this;
    line.removeEngineBreakPoints();

    // While the engine cannot be asked, the breakpoint waits without an id to be set again.
    V8LocationBreakPoint location{.lineNumber = line.blockNumber(),
                                  .condition = withCondition ? kept.c_str() : nullptr};
    BSTR answer = nullptr;
    const ComPtr project = document->GetProject();
    // `location.condition` points into `kept`, which must stay unchanged until this call returns.
    // Without a project the result is E_ABORT, which counts neither as success nor as a refusal.
    const HRESULT result =
        project ? project->SetBreakPoint(document->GetCodeModule(), &location, &answer) : E_ABORT;
    const UniqueBstr engineId(answer);

    if (const KTextBlock placed = document->FindBlockByNumber(location.lineNumber);
        SUCCEEDED(result) && placed.isValid() && placed != line) {
        line._setBreakPoint(BreakPointStatus::None, {}, {});
        // A line holds one breakpoint. One that the engine moves onto a line that has one joins it, so that
        // it pauses where either would have.
        if (placed.breakPointStatus() == BreakPointStatus::Enabled)
            kept =
                EitherCondition(placed.breakPointCondition(), QStringView(kept).toString()).toStdU16String();
        line = placed;
    }
    // Only E_FAIL leaves the line without a breakpoint. After another failure the status stays; a
    // null `answer` has length 0 and so gives an empty id.
    line._setBreakPoint(result == E_FAIL ? BreakPointStatus::None : status, kept,
                        {answer, answer + SysStringLen(answer)});
    return true;
}

void KTextBlock::_setBreakPoint(BreakPointStatus status, const nubo::vyx_wstring& condition,
                                const nubo::vyx_wstring& engineId)
{
    if (!marksMayChange())
        return;

    const ComPtr document(m_document);
    LineMarks& marks = document->marks();
    document->lineData(m_index).breakPoint = status;
    if (status == BreakPointStatus::Enabled) {
        const KBreakPointEntry fresh{.condition = condition, .line = blockNumber()};
        // An entry already there keeps its engine ids and the new one is added, so a line that two
        // breakpoints have joined can withdraw both later.
        KBreakPointEntry& entry = marks.enabled.try_emplace(m_index, fresh).first->second;
        entry.condition = condition;
        entry.engineIds.insert(engineId);
    }
    if (status == BreakPointStatus::Disabled)
        marks.disabled[m_index] = {blockNumber(), condition};
    else
        marks.disabled.erase(m_index);
    // Together with the erasing above, this keeps a line on at most one of the two lists.
    if (status != BreakPointStatus::Enabled)
        removeEngineBreakPoints();
    announceMarks(*document);
}

BreakPointStatus KTextBlock::breakPointStatus() const
{
    return isValid() ? m_document->lineData(m_index).breakPoint : BreakPointStatus::None;
}

QString KTextBlock::breakPointCondition() const
{
    const auto conditionIn = [this](const auto& entries) {
        const auto found = entries.find(m_index);
        return found == entries.end() ? QString() : QStringView(found->second.condition).toString();
    };
    switch (breakPointStatus()) {
    case BreakPointStatus::Enabled:
        return conditionIn(m_document->marks().enabled);
    case BreakPointStatus::Disabled:
        return conditionIn(m_document->marks().disabled);
    default:
        return {};
    }
}

bool KTextBlock::setBookMarkStatus(BookMarkStatus status)
{
    if (!marksMayChange())
        return false;
    // Stores the new status and compares it with the old in one step. An unchanged bookmark counts
    // as success, but is not announced.
    if (std::exchange(m_document->lineData(m_index).bookMark, status) == status)
        return true;

    const ComPtr document(m_document);
    if (status == BookMarkStatus::Set)
        document->marks().bookMarks[m_index] = blockNumber();
    else
        document->marks().bookMarks.erase(m_index);
    announceMarks(*document);
    return true;
}

bool KTextBlock::marksMayChange() const
{
    return isValid() && m_document->isOpen();
}

BookMarkStatus KTextBlock::bookMarkStatus() const
{
    return isValid() ? m_document->lineData(m_index).bookMark : BookMarkStatus::None;
}

// Takes the line off the list of enabled breakpoints too.
void KTextBlock::removeEngineBreakPoints()
{
    // The entry leaves the list before the project is called, and even if there is none. The loop
    // below reads ids that `entry` now owns, so a change of the list meanwhile cannot disturb it.
    const auto entry = m_document->marks().enabled.extract(m_index);
    const ComPtr project = m_document->GetProject();
    if (!entry || !project)
        return;
    for (const nubo::vyx_wstring& id : entry.mapped().engineIds) {
        // An empty id stands for a breakpoint the engine gave no id for, so there is nothing to
        // withdraw.
        if (!id.empty())
            project->RemoveBreakPoint(id.c_str());
    }
}
