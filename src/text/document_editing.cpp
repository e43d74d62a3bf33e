// The edits of a code document, their elementary steps, and the announcements that finish them.

#include "text/code_document.h"

#include <zodar/folding.h>
#include <zodar/module.h>
#include <zodar/window.h>

#include <QScopedValueRollback>

using Command = KTextUndoCommand;

// The text goes into the buffer once, and each piece refers to it by offset. Inserting "ab\r\ncd"
// at 5 puts "ab" at 5 from offset 0 and a separator at 7. The position becomes 8, the two break
// characters are passed over, and "cd" goes to 8 from offset 4. An empty piece, as between two
// breaks, is turned away by insert.
void KZybCodeDocument::insertText(int position, const QString& text)
{
    // Tested before the buffer grows, so that a refused edit leaves no text in it.
    if (!mayEdit(position, 0))
        return;

    const auto isLineBreak = [](QChar character) { return character == u'\n' || character == u'\r'; };
    const int inBuffer = m_store.appendToBuffer(text);
    const EditBlock oneUndoStep(std::any_of(text.begin(), text.end(), isLineBreak) ? this : nullptr);
    for (const QChar* piece = text.begin(); piece != text.end();) {
        const QChar* const pieceEnd = std::find_if(piece, text.end(), isLineBreak);
        const int length = static_cast<int>(pieceEnd - piece);
        insert(position, inBuffer + static_cast<int>(piece - text.begin()), length);
        if (pieceEnd == text.end())
            break;

        insertBlockAt(position + length, Command::MoveCursor);
        position += length + 1;
        piece = pieceEnd + (QStringView(pieceEnd, text.end()).startsWith(u"\r\n") ? 2 : 1);
    }
}

// The characters must already be in the buffer at `stringPosition`; this method puts them into a
// line and records the command.
void KZybCodeDocument::insert(int position, int stringPosition, int length)
{
    if (length <= 0 || !mayEdit(position, 0))
        return;
    {
        // While this is set, mayEdit refuses edits from receivers that are told of a half-finished
        // change, and finishEdit returns at once. That is why the scope closes before finishEdit
        // is called.
        const QScopedValueRollback changing(m_changing, true);
        Command command = beginCommand(Command::Inserted, position, Command::MoveCursor);
        const int line = insert_string(position, stringPosition, length, command.operation);
        if (m_undoEnabled) {
            command.stringPosition = stringPosition;
            command.length = length;
            // The line takes the new revision and the command keeps the old one for revert to put
            // back. This must follow insert_string, which raises m_revision outside an edit block.
            command.revision = std::exchange(lineData(line).revision, m_revision);
            appendUndoItem(command);
            announce<NotifyId::CodeDocBlockChanged>(line);
        }
    }
    finishEdit();
}

void KZybCodeDocument::insertBlockAt(int position, Operation operation)
{
    if (mayEdit(position, 0))
        insertBlock(kLineSeparator, position, operation);
}

// A range that reaches the final separator is refused as a whole, not cut short.
void KZybCodeDocument::remove(int position, int length, Operation operation)
{
    if (length <= 0 || !mayEdit(position, length))
        return;

    // Each piece makes a command. One undo must not bring back half a surrogate pair, or half a region.
    const EditBlock oneUndoStep(m_store.isOnePiece(position, length) ? nullptr : this);
    {
        const QScopedValueRollback changing(m_changing, true);
        removeRange(position, length, operation);
    }
    // With oneUndoStep open this does nothing yet; the end of that block finishes the edit.
    finishEdit();
}

// Only the outermost block raises the revision. Edits inside do not raise it again, so all of them
// share one number.
void KZybCodeDocument::beginEditBlock()
{
    if (m_editBlockDepth++ == 0)
        ++m_revision;
}

void KZybCodeDocument::endEditBlock()
{
    // An end without a beginning is ignored and cannot bring the depth below zero. Inner ends only
    // count down.
    if (!isInEditBlock() || --m_editBlockDepth > 0)
        return;
    const auto underWay = changeUnderWay();
    // Commands recorded inside a block are not announced one by one; the closed block is announced
    // here as a single step.
    if (m_undoEnabled && m_undoStack.closeBlock())
        announce<NotifyId::CodeDocUndoCommandAdded>();
    finishEdit();
}

// Reports a range as changed although the text stays the same: as many characters count as removed
// as added. m_textChanged is not set, so no announceChange follows from it.
void KZybCodeDocument::documentChange(int position, int length)
{
    if (!acceptsEdits())
        return;
    const auto underWay = changeUnderWay();
    // In a store of 10 characters, a length of 5 at position 8 becomes 2. The inner maximum keeps
    // the upper bound from falling below zero when the position lies past the end.
    length = std::clamp(length, 0, std::max(0, m_store.length() - position));
    m_changedRange.include(position, length, length);
    announceChangedRange();
}

// The final separator is out of reach. An edit that a receiver closes the document in goes on to its end.
bool KZybCodeDocument::mayEdit(int position, int length) const
{
    // With "hello" and its separator the store holds 6: an insertion at 5 passes (0 < 1), one at 6
    // does not (0 < 0), and neither does removing 6 from 0. Subtracting the position avoids a sum
    // that could overflow for a large length.
    return !m_changing && position >= 0 && length < m_store.length() - position;
}

// Has to run before the text changes, because it notes where the current window's cursor and
// anchor stand; undoRedo hands these back after an undo. Without undo nothing is looked up, as
// appendUndoItem drops the command anyway.
Command KZybCodeDocument::beginCommand(Command::Command kind, int position, Operation operation)
{
    Command command{
        .command = kind, .inEditBlock = isInEditBlock(), .operation = operation, .position = position};
    if (IKZybModuleWindow* const window = m_undoEnabled ? currentWindow() : nullptr) {
        const KTextCursor& cursor = *window->GetCursor();
        command.cursorPosition = cursor.position();
        command.cursorAnchor = cursor.anchor();
    }
    return command;
}

void KZybCodeDocument::insertBlock(QChar separator, int position, Operation operation)
{
    const EditBlock ownBlock(this);
    // Declared after ownBlock and so destroyed before it: the flag is back to its old value when
    // the block ends and finishEdit runs.
    const QScopedValueRollback changing(m_changing, true);

    // Line, start and size are read before the separator goes in, since they describe the line as
    // it was.
    const auto [line, lineStart] = m_store.lines().locate(position);
    const bool atLineStart = position == lineStart;
    const bool atLineEnd = position == lineStart + m_store.lines().size(line) - 1;

    Command command = beginCommand(Command::BlockInserted, position, operation);
    command.stringPosition = m_store.appendToBuffer({&separator, 1});
    command.revision = m_store.lines()[line].revision;
    const int newLine = insert_block(position, command.stringPosition, operation, Command::BlockRemoved);
    appendUndoItem(command);

    // A half that holds all of the old text keeps the old revision.
    lineData(newLine).revision = line != 0 && atLineStart ? command.revision : m_revision;
    // A break inside "abcd" gives both halves the new revision. At its start only the empty line
    // before the text gets it, at its end only the empty line after.
    if (line != 0 && (atLineStart || !atLineEnd))
        lineData(line).revision = m_revision;
}

// The cursors follow once, however many pieces go.
void KZybCodeDocument::removeRange(int position, int length, Operation operation)
{
    // Covers all the lines of the range at once, since remove_block leaves out its own holdX while
    // cursor adjustment is blocked.
    m_cursors.holdX(*this, position, position + length);
    {
        const QScopedValueRollback blocked(m_cursorAdjustmentBlocked, true);
        move(position, length, operation);
    }
    // The single adjustment for the whole length, in place of those that
    // adjustDocumentChangesAndCursors skipped for each piece.
    m_cursors.adjust(position, -length, operation);
}

// Takes the range out piece by piece, with one undo command for each. `position` stays the same
// throughout, because what follows a removed piece moves up to it.
void KZybCodeDocument::move(int position, int length, Operation operation)
{
    // What a backspace takes is the end of a piece, which needs no piece of its own.
    if (m_store.isEndOfPiece(position, length))
        return removeFromLine(position, length, m_store.stringPosition(position), operation);

    const KTextFragmentMap& fragments = m_store.fragments();
    const KTextBlockMap& lines = m_store.lines();
    // After both splits the range begins and ends at piece borders, so the loop can take whole
    // pieces and `length` comes down to exactly zero.
    split(position);
    split(position + length);

    int fragment = fragments.findNode(position);
    const int before = fragments.previous(fragment);
    while (length > 0) {
        // Read before the removal, after which the piece can no longer be asked.
        const int next = fragments.next(fragment);
        const int size = fragments.size(fragment);
        if (m_store.isSeparator(fragment)) {
            Command command = beginCommand(Command::Removed, position, operation);
            command.stringPosition = fragments[fragment].stringPosition;
            const int line = m_store.lineAt(position);
            // A line of size 1 is just its separator. The kind decides how an undo brings the line
            // back: insert_block splits a line for BlockRemoved, but adds an empty one for
            // BlockDeleted.
            command.command = lines.size(line) == 1 ? Command::BlockDeleted : Command::BlockRemoved;
            // The revision of the line after the separator, which is where revert restores it. It
            // is read before remove_block joins the lines. There is a next line, since mayEdit
            // keeps the final separator out of a removal.
            command.revision = lines[lines.next(line)].revision;
            remove_block(position, Command::BlockAdded, operation);
            appendUndoItem(command);
        } else {
            removeFromLine(position, size, fragments[fragment].stringPosition, operation);
        }
        length -= size;
        fragment = next;
    }
    // Joins again what the splits left apart around the gap. Zero means that nothing stood before
    // the range.
    if (before != 0)
        unite(before);
}

// Text of one piece, or the end of one, and its undo command.
void KZybCodeDocument::removeFromLine(int position, int length, int stringPosition, Operation operation)
{
    // The order matters: the command notes the cursor before the text goes, and the line takes its
    // revision after remove_string, which may have raised it.
    Command command = beginCommand(Command::Removed, position, operation);
    command.stringPosition = stringPosition;
    command.length = length;
    const int line = remove_string(position, length, operation);
    command.revision = std::exchange(lineData(line).revision, m_revision);
    appendUndoItem(command);
}

// Neither records an undo command nor finishes the edit, so that insert and revert can share it;
// both are left to the caller.
int KZybCodeDocument::insert_string(int position, int stringPosition, int length, Operation operation)
{
    m_cursors.holdX(*this, position, position);
    const int line = m_store.insertText(position, stringPosition, length);
    adjustDocumentChangesAndCursors(position, length, operation);
    announce<NotifyId::CodeDocBlockLengthChanged>(line);
    return line;
}

// `kind` names the removal that this reverses. Answers the new line.
int KZybCodeDocument::insert_block(int position, int stringPosition, Operation operation,
                                   Command::Command kind)
{
    // Reversing a BlockDeleted adds an empty line and splits none, and neither does the first
    // separator of an empty store.
    const bool splitsLine = kind == Command::BlockRemoved && m_store.length() > 0;
    if (splitsLine)
        announce<NotifyId::CodeDocBlockChanged>(m_store.lineAt(position));

    m_cursors.holdX(*this, position, position);
    const int line = m_store.insertSeparator(position, stringPosition, splitsLine);
    foldLikeNeighbours(line);
    // Noted here and used later: the marks get their new line numbers in finishEdit, once for all
    // the lines of an edit.
    m_marks.linesCameOrWent = true;
    adjustDocumentChangesAndCursors(position, 1, operation);
    announce<NotifyId::CodeDocBlockChanged>(line);
    announce<NotifyId::CodeDocBlockInserted>(line);
    return line;
}

int KZybCodeDocument::remove_string(int position, int length, Operation operation)
{
    // No holdX here: removeRange has already called it for the whole range.
    const int line = m_store.removeText(position, length);
    adjustDocumentChangesAndCursors(position, -length, operation);
    announce<NotifyId::CodeDocBlockLengthChanged>(line);
    return line;
}

// `kind` names the insertion that this reverses: only an added empty line goes with its own separator.
void KZybCodeDocument::remove_block(int position, Command::Command kind, Operation operation)
{
    const KTextBlock ended = FindBlock(position);
    // Removing the separator of "ab" before "cd" lets the line "cd" go, and its text joins "ab".
    // If the first line is empty and the kind is BlockAdded, the empty line itself goes, and the
    // one after it keeps its index and what is stored under it.
    KTextBlock leaving = ended.length() == 1 && kind == Command::BlockAdded ? ended : ended.next();
    announce<NotifyId::CodeDocBlockChanged>(ended.fragmentIndex());
    // Must come before the separator goes: releaseLine may unfold a region, which walks through
    // its lines.
    for (const ComPtr<IKZybModuleWindow>& window : windows())
        window->GetFoldableBlocks()->releaseLine(leaving);
    announce<NotifyId::CodeDocBlockRemoved>(leaving.fragmentIndex());
    // Each window counts its hidden lines.
    for (const ComPtr<IKZybModuleWindow>& window : windows())
        leaving.setVisible(window.get(), true);

    if (!m_cursorAdjustmentBlocked)
        m_cursors.holdX(*this, position, position + 1);
    // Marks and folds are kept by line index, so they are dropped while the index still belongs to
    // this line.
    m_marks.forget(leaving.fragmentIndex());
    forgetFolds(leaving.fragmentIndex());
    m_store.removeSeparator(position, leaving.fragmentIndex());
    adjustDocumentChangesAndCursors(position, -1, operation);
}

// Every elementary step ends here. It only collects: the range and the flags wait for finishEdit,
// so a group of steps is announced together.
void KZybCodeDocument::adjustDocumentChangesAndCursors(int position, int addedOrRemoved, Operation operation)
{
    if (!isInEditBlock())
        ++m_revision;
    if (!m_cursorAdjustmentBlocked)
        m_cursors.adjust(position, addedOrRemoved, operation);
    // The sign is taken apart: -3 becomes 3 removed and 0 added, 2 becomes 0 removed and 2 added.
    m_changedRange.include(position, std::max(0, -addedOrRemoved), std::max(0, addedOrRemoved));
    m_textChanged = true;
    m_plainTextIsStale = true;
}

// The range is taken first, so that what a receiver does makes a range of its own.
void KZybCodeDocument::announceChangedRange()
{
    if (const ChangedRange range = std::exchange(m_changedRange, {}); range.isPending())
        announce<NotifyId::CodeDocContentsChange>(range.start, range.removed, range.added);
}

void KZybCodeDocument::announceChange()
{
    // Without undo there is no clean state to compare with, so any change leaves the document
    // modified.
    const bool modified = !m_undoEnabled || !m_undoStack.isAtCleanState();
    if (std::exchange(m_modified, modified) != modified)
        announce<NotifyId::CodeDocModificationChanged>(modified);

    // Whatever the first call runs, the module lives while the document is attached to it.
    if (IKJSModuleCode* const module = GetCodeModule(); module && m_moduleChangedGate)
        module->SetChanged(true);
    // The module is asked for again, because the call before may have run code that detached it.
    if (IKJSModuleCode* const module = GetCodeModule(); module && m_projectModifiedGate)
        module->SetModified(true);
    announce<NotifyId::CodeDocContentsChanged>();
    announce<NotifyId::CodeDocChanged>();
}

// Called after every edit, but does its work only when no edit block is open and no change is
// under way. The order is fixed: marks, range, content, cursors, line count.
void KZybCodeDocument::finishEdit()
{
    if (isInEditBlock() || m_changing)
        return;

    // Comes first, so that receivers of the announcements below find the marks at their new lines.
    m_marks.renumber(m_store.lines());
    announceChangedRange();
    // A receiver of the range may have opened an edit block; then the end of that block tells the rest.
    if (!isInEditBlock() && std::exchange(m_textChanged, false))
        announceChange();

    m_cursors.takeMoved(
        [this](KTextCursor& cursor) { announce<NotifyId::CodeDocCursorPositionChanged>(&cursor, false); });
    // Compared with the count last announced, so a block that adds one line and removes another
    // announces nothing. The new count is stored before the call, so an edit made by a receiver
    // compares with the right one.
    if (const int count = BlockCount(); std::exchange(m_blockCount, count) != count)
        announce<NotifyId::CodeDocBlockCountChanged>(count);
}
