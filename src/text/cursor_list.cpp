/*
 * Tracks a document's cursors by address, in slots whose index each cursor stores, so that
 * removing one needs no search. A removed cursor leaves a null, which the loops skip until the
 * list is compacted. Text changes shift the cursors through adjust, which flags those that moved;
 * takeMoved later reports each flagged cursor once and clears its flag. holdX reads lines as they
 * stand, so it has to run before they change.
 */
#include "text/cursor_list.h"

#include "text/code_document.h"
#include "text/line_layout.h"

CursorList::~CursorList()
{
    for (KTextCursor* const cursor : m_slots) {
        if (cursor) {
            // Cleared first, so that toNull no longer finds the document, which is being
            // destroyed.
            cursor->m_document = nullptr;
            cursor->toNull();
        }
    }
}

void CursorList::add(KTextCursor& cursor)
{
    cursor.m_slot = static_cast<int>(m_slots.size());
    m_slots.push_back(&cursor);
}

void CursorList::remove(const KTextCursor& cursor)
{
    m_slots[cursor.m_slot] = nullptr;
    ++m_holes;
    closeHoles();
}

void CursorList::adjust(int position, int addedOrRemoved, KTextUndoCommand::Operation operation)
{
    for (KTextCursor* const cursor : m_slots) {
        if (cursor
            && cursor->adjustPosition(position, addedOrRemoved, operation) == AdjustResult::CursorMoved)
            cursor->m_changed = true;
    }
}

void CursorList::holdX(KZybCodeDocument& document, int from, int to)
{
    const auto needsItsLine = [](const KTextCursor* cursor) {
        return cursor && cursor->m_x.followsPosition();
    };
    if (std::none_of(m_slots.begin(), m_slots.end(), needsItsLine))
        return;

    const KTextBlock last = document.FindBlock(to);
    const int start = document.FindBlock(from).position();
    // The range grows to whole lines, end exclusive: with lines at 20 to 29 and 30 to 39, a change
    // from 25 to 33 covers 20 up to 40.
    const int end = last.position() + last.length();
    // The cursors of a line share its image: a search may have left thousands in a long one.
    std::unordered_map<int, std::shared_ptr<const LineImage>> images;
    for (KTextCursor* const cursor : m_slots) {
        if (!needsItsLine(cursor) || cursor->m_position < start || cursor->m_position >= end)
            continue;
        const KTextBlock line = cursor->block();
        std::shared_ptr<const LineImage>& image = images[line.fragmentIndex()];
        if (!image)
            image = std::make_shared<LineImage>(line);
        cursor->holdX(image, line.position());
    }
}

void CursorList::moveAllToStart()
{
    for (KTextCursor* const cursor : m_slots) {
        if (cursor)
            cursor->m_position = cursor->m_anchor = 0;
    }
}

void CursorList::takeMoved(const std::function<void(KTextCursor&)>& announce)
{
    const Pin pin(*this);
    // Receivers may add or destroy cursors meanwhile. Indexing survives a reallocation, the pin
    // keeps slots in place, and cursors added during the loop are not visited.
    for (std::size_t slot = 0, count = m_slots.size(); slot < count; ++slot) {
        if (KTextCursor* const cursor = m_slots[slot]; cursor && std::exchange(cursor->m_changed, false))
            announce(*cursor);
    }
}

void CursorList::closeHoles()
{
    // With 10 slots, 5 holes are tolerated and the sixth compacts the list to 4.
    if (m_pins > 0 || 2 * m_holes <= m_slots.size())
        return;

    std::erase(m_slots, nullptr);
    m_holes = 0;
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        m_slots[slot]->m_slot = static_cast<int>(slot);
}
