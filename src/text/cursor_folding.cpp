// What a cursor does about the lines that are folded in the module's current window.

#include <zodar/text_cursor.h>

#include "text/code_document.h"

#include <zodar/folding.h>
#include <zodar/window.h>

#include <QRegExp>

IKZybModuleWindow* KTextCursor::getActiveModuleWindow() const
{
    return isNull() ? nullptr : m_document->currentWindow();
}

bool KTextCursor::isInsideFoldedBlocks(int position) const
{
    if (isNull() || !m_document->hasFolds())
        return false;
    IKZybModuleWindow* const window = getActiveModuleWindow();
    return window && m_document->FindBlock(position).isFolded(window);
}

int KTextCursor::skipFoldedBlocks(int position, MoveOperation operation) const
{
    if (!isInsideFoldedBlocks(position))
        return position;

    IKZybModuleWindow* const window = getActiveModuleWindow();
    const bool forwards = operation >= MoveOperation::End;
    // The other way serves when all is folded up to the end of the text.
    for (const bool down : {forwards, !forwards}) {
        KTextBlock line = m_document->FindBlock(position);
        while (line.isFolded(window))
            line = down ? line.next() : line.previous();
        if (line.isValid())
            return line.position() + (down ? 0 : line.length() - 1);
    }
    return position;
}

void KTextCursor::unfoldBlock(const KTextBlock& first, const KTextBlock& last, bool insertingLineBreak)
{
    if (isNull() || !m_document->hasFolds())
        return;
    IKZybModuleWindow* const window = getActiveModuleWindow();
    if (!window)
        return;
    KFoldableBlocks& regions = *window->GetFoldableBlocks();

    // Only a region that is itself folded may be unfolded; one that lies in a fold would tear a hole in it.
    const KFoldableBlock* above = nullptr;
    if (KTextBlock before = first.previous(); before.isFolded(window)) {
        regions.skipFolded(before);
        above = regions.find(before.fragmentIndex());
    }
    const KFoldableBlock* below = last.opensFold(window) ? regions.find(last.fragmentIndex()) : nullptr;

    // A region stays folded when the selection has delimiters, and they are not the region's.
    const QString selected = insertingLineBreak || (!above && !below) ? QString() : selectedText();
    const auto isElsewhere = [&](int index, const KTextBlock& line) {
        return index >= 0 && !line.contains(selectionStart() + index);
    };
    std::vector<KTextBlock> startLines;
    if (above && !isElsewhere(selected.indexOf(QRegExp(R"([\]\}])")), above->foldBlockEnd()))
        startLines.push_back(above->foldBlockStart());
    if (below && !isElsewhere(selected.lastIndexOf(QRegExp(R"([\[\{])")), below->foldBlockStart()))
        startLines.push_back(below->foldBlockStart());

    const ComPtr heldDocument(m_document);
    const ComPtr heldWindow(window);
    for (const KTextBlock& line : startLines)
        regions.setBlockFoldedStatus(line, false);
    showHiddenLines(first, last, *window);
}

// A line that changes must not stay hidden: every region that hides one of them unfolds, the outermost first.
// The nearest line above a hidden one that is not hidden starts the outermost folded region around it. Each
// round lowers the line's depth, so the walk ends however the regions lie; a depth that no region accounts
// for goes at once.
void KTextCursor::showHiddenLines(const KTextBlock& first, const KTextBlock& last, IKZybModuleWindow& window)
{
    KFoldableBlocks& regions = *window.GetFoldableBlocks();
    for (KTextBlock line = first; line.isValid(); line = line.next()) {
        for (int depth = line.foldDepth(&window); depth > 0; depth = line.foldDepth(&window)) {
            KTextBlock start = line;
            regions.skipFolded(start);
            if (const KFoldableBlock* const region = regions.find(start.fragmentIndex());
                region && region->isFolded(&window))
                regions.setBlockFoldedStatus(start, false);
            if (line.isValid() && line.foldDepth(&window) >= depth)
                line.unFolded(&window);
        }
        if (line == last)
            break;
    }
}

// From a hidden line, which the edit shows, a deletion takes one character like anywhere else.
bool KTextCursor::skipsFold() const
{
    return !isInsideFoldedBlocks(m_position);
}

void KTextCursor::unfoldLine(bool insertingLineBreak)
{
    if (m_document->hasFolds()) {
        const KTextBlock line = block();
        unfoldBlock(line, line, insertingLineBreak);
    }
}

void KTextCursor::adjustBlockDataMap(IKZybModuleWindow* window)
{
    if (isNull() || !window)
        return;

    const int id = window->GetId();
    const KTextBlockMap& lines = m_document->store().lines();
    for (int line = lines.first(); line != 0; line = lines.next(line)) {
        KTextBlockData& data = m_document->lineData(line);
        if (const auto node = data.foldDepths ? data.foldDepths->extract(id) : KFoldIndentMap::node_type())
            m_document->foldDepthChanged(node.mapped(), 0);
        if (data.hidden)
            data.hidden->erase(id);
    }
}
