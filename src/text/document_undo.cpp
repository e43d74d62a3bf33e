// How a code document records its changes, and takes them back.

#include "text/code_document.h"

#include <QScopedValueRollback>

using Command = KTextUndoCommand;

namespace {

constexpr std::pair kNoCursor(-1, -1);

bool isSeparatorRemoval(const Command& command)
{
    return command.command == Command::BlockRemoved || command.command == Command::BlockDeleted;
}

// How many characters reverting the command brings back.
int restoredLength(const Command& command)
{
    if (isSeparatorRemoval(command))
        return 1;
    return command.command == Command::Removed ? command.length : 0;
}

} // namespace

void KZybCodeDocument::appendUndoItem(const Command& command)
{
    if (!m_undoEnabled)
        return;

    m_undoStack.dropRedo();
    emitRedoAvailable(false);
    // Growing the last command would change the text that counts as not modified.
    if (m_modified && m_undoStack.merge(command))
        return;

    m_undoStack.push(command);
    emitUndoAvailable(true);
    if (!command.inEditBlock)
        announce<NotifyId::CodeDocUndoCommandAdded>();
}

std::pair<int, int> KZybCodeDocument::undoRedo(bool undo)
{
    if (!acceptsEdits() || !(undo ? IsUndoAvailable() : IsRedoAvailable()))
        return kNoCursor;

    const ComPtr self(this);
    const auto underWay = changeUnderWay();
    // Inside an open edit block, what it has done so far becomes a step.
    m_undoStack.closeBlock();
    const EditBlock oneChange(this);
    const QScopedValueRollback changing(m_changing, true);
    Command command;
    int editPosition = -1;
    int editLength = 0;
    do {
        command = undo ? m_undoStack.stepBack() : m_undoStack.stepForward();
        showLinesOf(command);
        revert(command);

        const int restored = restoredLength(command);
        editLength = restored + (restored > 0 && editPosition == command.position ? editLength : 0);
        editPosition = command.position;
    } while (m_undoStack.isInsideBlock());

    emitUndoAvailable(IsUndoAvailable());
    emitRedoAvailable(IsRedoAvailable());
    if (undo)
        return {command.cursorPosition, command.cursorAnchor};
    return {editPosition + editLength, editPosition + editLength};
}

// Redoing reverts too: an undone command is kept as its opposite.
void KZybCodeDocument::revert(const Command& command)
{
    const QScopedValueRollback notRecorded(m_undoEnabled, false);
    switch (command.command) {
    case Command::Inserted:
        removeRange(command.position, command.length, command.operation);
        break;
    case Command::Removed:
        insert_string(command.position, command.stringPosition, command.length, command.operation);
        break;
    case Command::BlockInserted:
    case Command::BlockAdded:
        remove_block(command.position, command.command, command.operation);
        break;
    case Command::BlockRemoved:
    case Command::BlockDeleted:
        insert_block(command.position, command.stringPosition, command.operation, command.command);
        break;
    }

    const int line = m_store.lineAt(command.position + (isSeparatorRemoval(command) ? 1 : 0));
    lineData(line).revision = command.revision;
    announce<NotifyId::CodeDocBlockChanged>(line);
}

// An undo or a redo shows what it is about to change in the current window, as an edit through a cursor does:
// the lines of a removal, with the regions whose delimiters it takes, and the line of an insertion.
void KZybCodeDocument::showLinesOf(const Command& command)
{
    if (!hasFolds())
        return;
    const bool removes = command.command == Command::Inserted || command.command == Command::BlockInserted
                         || command.command == Command::BlockAdded;
    const int end = command.position + (command.command == Command::Inserted ? command.length : int(removes));
    KTextCursor range(this, end);
    range.setPosition(command.position, MoveMode::KeepAnchor);
    range.unfoldBlock(FindBlock(command.position), FindBlock(end), isSeparatorRemoval(command));
}

void KZybCodeDocument::enableUndoRedo(bool enable)
{
    m_undoEnabled = enable;
    if (!enable)
        m_undoStack.clear();
    m_undoStack.setClean(!m_modified);
    emitRedoAvailable(IsRedoAvailable());
    emitUndoAvailable(IsUndoAvailable());
}

void KZybCodeDocument::emitUndoAvailable(bool available)
{
    if (std::exchange(m_undoAvailable, available) != available)
        announce<NotifyId::CodeDocUndoAvailable>(available);
}

void KZybCodeDocument::emitRedoAvailable(bool available)
{
    if (std::exchange(m_redoAvailable, available) != available)
        announce<NotifyId::CodeDocRedoAvailable>(available);
}
