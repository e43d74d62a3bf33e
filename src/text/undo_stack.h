#pragma once

#include <zodar/text_undo_command.h>

#include <deque>

// The commands of a document. Those below the position can be undone, the others redone.
class UndoStack
{
public:
    bool canUndo() const { return m_position > 0; }
    bool canRedo() const { return m_position < static_cast<int>(m_commands.size()); }

    // Whether the text is the one that counts as not modified.
    bool isAtCleanState() const { return m_cleanPosition == m_position; }
    void setClean(bool clean) { m_cleanPosition = clean ? m_position : kNever; }

    void clear();
    void dropRedo();
    // Lets the last command grow by one that continues it. There must be nothing to redo.
    bool merge(const KTextUndoCommand& command);
    void push(const KTextUndoCommand& command);
    // Marks the last command as the end of its edit block. False when no block was left open.
    bool closeBlock();

    // These two move the position over one command. They answer it, and keep its opposite.
    KTextUndoCommand stepBack();
    KTextUndoCommand stepForward();
    // Whether the position lies between two commands of one edit block.
    bool isInsideBlock() const;

private:
    static constexpr int kNever = -1;

    bool lastLeavesBlockOpen() const;

    // A long history grows without being moved.
    std::deque<KTextUndoCommand> m_commands;
    int m_position = 0;
    int m_cleanPosition = 0;
};
