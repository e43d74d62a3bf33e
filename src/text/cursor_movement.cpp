// How a cursor moves and selects.

#include <zodar/text_cursor.h>

#include "text/code_document.h"
#include "text/line_layout.h"
#include "text/text_steps.h"

namespace {

using Move = MoveOperation;

// An invalid line, which is what stepping beyond the first or last line gives, becomes "no
// target", so that PreviousBlock and NextBlock fail there and the cursor stays.
std::optional<int> startOf(const KTextBlock& line)
{
    return line.isValid() ? std::optional(line.position()) : std::nullopt;
}

} // namespace

// Repeats a single step and stops at the first one that fails. Steps already made are not taken
// back: a count of 3 can answer false with the cursor two steps on. A count of zero or less moves
// nothing and answers true.
bool KTextCursor::movePosition(Move operation, MoveMode mode, int count)
{
    if (isNull())
        return false;
    // These go to a fixed place. A second round would find the cursor already there, and
    // movePositionPrivate would report that as a failure.
    if (operation == Move::Start || operation == Move::StartOfLine || operation == Move::End
        || operation == Move::EndOfLine)
        count = 1;

    for (; count > 0; --count) {
        if (!movePositionPrivate(operation, mode))
            return false;
    }
    return true;
}

void KTextCursor::select(SelectionType type)
{
    // Both answers are ignored on purpose: with the cursor already at the start of the document,
    // the first move answers false and the second must still run.
    const auto span = [this](Move toStart, Move toEnd) {
        movePosition(toStart);
        movePosition(toEnd, MoveMode::KeepAnchor);
    };

    // A move without a target returns before it touches the selection, so an old anchor could
    // otherwise end up as the start of the new selection.
    clearSelection();
    switch (type) {
    case SelectionType::WordUnderCursor:
        return span(Move::StartOfWord, Move::EndOfWord);
    case SelectionType::LineUnderCursor:
        return span(Move::StartOfLine, Move::EndOfLine);
    case SelectionType::Document:
        return span(Move::Start, Move::End);
    case SelectionType::WordBeforeCursor:
        return span(Move::PreviousWord, Move::EndOfWord);
    case SelectionType::BlockUnderCursor:
        if (block().length() == 1)
            return;
        // With "ab" and "cd" as lines at 0 and 3 and nothing folded, a cursor in "cd" goes to 3, 0
        // and 2, then extends to 3 and 5: the selection is 2 to 5. In "ab", PreviousBlock fails,
        // the cursor stays at 0 and just 0 to 2 is selected.
        movePosition(Move::StartOfBlock);
        // With the separator before the line.
        if (movePosition(Move::PreviousBlock))
            span(Move::EndOfBlock, Move::NextBlock);
        movePosition(Move::EndOfBlock, MoveMode::KeepAnchor);
    }
}

bool KTextCursor::movePositionPrivate(Move operation, MoveMode mode)
{
    if (!block().isValid())
        return false;
    // The one operation that succeeds without a change of position.
    if (operation == Move::NoMove)
        return true;
    const std::optional<int> target = moveTarget(operation);
    if (!target)
        return false;

    // skipFoldedBlocks has the last word, so the cursor can land elsewhere than moveTarget
    // answered.
    const int oldPosition = std::exchange(m_position, skipFoldedBlocks(*target, operation));
    if (mode == MoveMode::MoveAnchor)
        clearSelection();
    // Vertical moves keep the old x. Going down from column 20 across a line of 5 characters, the
    // cursor comes out near column 20 again on a longer line below.
    if (operation != Move::Up && operation != Move::Down)
        setX();
    return m_position != oldPosition;
}

// Nothing when the move fails, and leaves the selection as it is.
std::optional<int> KTextCursor::moveTarget(Move operation)
{
    const KTextBlock line = block();
    switch (operation) {
    case Move::Start:
        return 0;
    case Move::End:
        return m_document->CharacterCount() - 1;
    case Move::Up:
    case Move::Down:
        return verticalTarget(operation == Move::Down);
    case Move::StartOfLine:
    case Move::EndOfLine:
        return rowEdge(operation == Move::EndOfLine);
    case Move::StartOfBlock:
        return line.position();
    case Move::EndOfBlock:
        // The length counts the separator: "abc" at position 10 has length 4, and its end is 13,
        // just before the separator.
        return line.position() + line.length() - 1;
    case Move::PreviousBlock:
        return startOf(line.previous());
    case Move::NextBlock:
        return startOf(line.next());
    case Move::StartOfWord:
        return wordStartTarget();
    case Move::EndOfWord:
        // Fails at the end of a line instead of going on to a word in the next one.
        if (isAtBlockEnd())
            return std::nullopt;
        return line.position() + wordEndColumn(line.text(), positionInBlock());
    case Move::PreviousCharacter:
    case Move::Left:
        return previousCursorPosition(m_position, QTextLayout::SkipCharacters);
    case Move::NextCharacter:
    case Move::Right:
        return nextCursorPosition(m_position, QTextLayout::SkipCharacters);
    case Move::PreviousWord:
    case Move::WordLeft:
        return previousCursorPosition(m_position, QTextLayout::SkipWords);
    case Move::NextWord:
    case Move::WordRight:
        return nextCursorPosition(m_position, QTextLayout::SkipWords);
    default:
        return std::nullopt;
    }
}

// Inside an edit block, moves take no notice of a line's rows.
std::optional<int> KTextCursor::verticalTarget(bool down)
{
    const KTextBlock line = block();
    if (!m_document->isInEditBlock()) {
        // An x that is not known yet is measured from the present position, before that position
        // is left.
        if (x() == DeferredX::kUnknown)
            setX();
        const LineLayout layout = blockLayout(line);
        // In a line of three rows, down from row 1 gives row 2 of the same line. Down from row 2
        // gives 3, which is out of range, and the neighbouring line is tried.
        const int row = layout.rowAt(positionInBlock()) + (down ? 1 : -1);
        if (row >= 0 && row < layout.rowCount())
            return line.position() + layout.columnAt(row, x());
    }

    const KTextBlock neighbour = down ? line.next() : line.previous();
    if (!neighbour.isValid())
        return std::nullopt;
    // Going down enters the neighbour by its first row, going up by its last.
    const LineLayout layout = blockLayout(neighbour);
    return neighbour.position() + layout.columnAt(down ? 0 : layout.rowCount() - 1, x());
}

int KTextCursor::rowEdge(bool end) const
{
    const KTextBlock line = block();
    if (m_document->isInEditBlock())
        return line.position() + (end ? line.length() - 1 : 0);

    const LineLayout layout = blockLayout(line);
    const int index = layout.rowAt(positionInBlock());
    const LineLayout::Row row = layout.row(index);
    if (!end)
        return line.position() + row.start;
    // The white space that a row breaks at would put the cursor on the next one.
    const int rowEnd = row.start + row.length;
    // A row at columns 0 to 9 with a space in column 9 has the row end 10, which is already the
    // first column of the next row, so the answer is column 9. The last row is tested for first,
    // which also keeps an empty line from reading column -1.
    const bool breaksAtSpace = index < layout.rowCount() - 1 && layout.text()[rowEnd - 1].isSpace();
    return line.position() + rowEnd - (breaksAtSpace ? 1 : 0);
}

// The cursor first steps into the word, so that one at its start does not go to the word before.
std::optional<int> KTextCursor::wordStartTarget()
{
    // The start of a line counts as the start of a word, so the cursor does not go over to the
    // line before.
    if (isAtBlockStart())
        return m_position;
    if (!isAtBlockEnd())
        ++m_position;
    else if (isAtWordStart())
        return std::nullopt;
    return previousCursorPosition(m_position, QTextLayout::SkipWords);
}

int KTextCursor::nextCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    // At the final separator the position comes back unchanged, and the move counts as failed.
    if (position >= m_document->CharacterCount() - 1)
        return position;
    // nextColumn works within the text of one line, so the step over a separator is made here, by
    // one position in either mode.
    if (m_document->store().at(position) == kLineSeparator)
        return position + 1;
    const KTextBlock line = m_document->FindBlock(position);
    return line.position() + nextColumn(line.text(), position - line.position(), mode);
}

int KTextCursor::previousCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    const KTextBlock line = m_document->FindBlock(position);
    const int start = line.position();
    // Steps back over the separator to the end of the line before. At position 0 the maximum keeps
    // the result at 0, and the move fails.
    if (position == start)
        return std::max(0, position - 1);
    return start + previousColumn(line.text(), position - start, mode);
}
