#include "text/undo_stack.h"

#include <array>

namespace {

using Command = KTextUndoCommand;

// Answers the command as it was.
Command invert(Command& command)
{
    constexpr std::array kOpposites{Command::Removed,       Command::Inserted,     Command::BlockRemoved,
                                    Command::BlockInserted, Command::BlockDeleted, Command::BlockAdded};
    const Command before = command;
    command.command = kOpposites[command.command];
    return before;
}

bool followsInBuffer(const Command& first, const Command& second)
{
    return first.stringPosition + first.length == second.stringPosition;
}

} // namespace

void UndoStack::clear()
{
    m_commands = std::deque<Command>();
    m_position = 0;
}

void UndoStack::dropRedo()
{
    m_commands.resize(m_position);
    if (m_cleanPosition > m_position)
        m_cleanPosition = kNever;
}

bool UndoStack::merge(const Command& command)
{
    if (!canUndo())
        return false;
    Command& last = m_commands.back();
    const bool sameStep = command.inEditBlock ? lastLeavesBlockOpen() : !last.inEditBlock;
    if (!sameStep || last.command != command.command)
        return false;

    const bool typing =
        command.command == Command::Inserted && command.position == last.position + last.length;
    const bool deleting = command.command == Command::Removed && command.position == last.position;
    if ((typing || deleting) && followsInBuffer(last, command)) {
        last.length += command.length;
        return true;
    }

    const bool backspacing =
        command.command == Command::Removed && command.position + command.length == last.position;
    if (backspacing && followsInBuffer(command, last)) {
        const int length = last.length + command.length;
        last = command;
        last.length = length;
        return true;
    }
    return false;
}

void UndoStack::push(const Command& command)
{
    m_commands.push_back(command);
    ++m_position;
}

bool UndoStack::closeBlock()
{
    if (!lastLeavesBlockOpen())
        return false;
    m_commands[m_position - 1].endsEditBlock = true;
    return true;
}

Command UndoStack::stepBack()
{
    return invert(m_commands[--m_position]);
}

Command UndoStack::stepForward()
{
    return invert(m_commands[m_position++]);
}

bool UndoStack::isInsideBlock() const
{
    return lastLeavesBlockOpen() && canRedo() && m_commands[m_position].inEditBlock;
}

bool UndoStack::lastLeavesBlockOpen() const
{
    return canUndo() && m_commands[m_position - 1].inEditBlock && !m_commands[m_position - 1].endsEditBlock;
}
