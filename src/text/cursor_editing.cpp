// The edits that go through a cursor.

#include <zodar/text_cursor.h>

#include "text/code_document.h"

#include <QScopedValueRollback>

// A receiver of an edit's notifications may release the document, and destroy the cursor that makes the edit.
// Until the edit ends, the document refuses others.
class KTextCursor::Edit
{
public:
    explicit Edit(const KTextCursor& cursor)
        : m_document(cursor.m_document), m_pin(m_document->cursors()), m_slot(cursor.m_slot),
          m_underWay(m_document->changeUnderWay())
    {}

    // Code that runs after a notification goes through this reference, because reading m_document
    // from a destroyed cursor would be invalid.
    KZybCodeDocument& document() const { return *m_document; }
    // While the pin is held the list does not renumber, and a new cursor takes a new slot, so an
    // occupied slot still means the same cursor.
    bool hasCursor() const { return m_document->cursors().isOccupied(m_slot); }

private:
    // Declared first so that it is destroyed last: the flag is reset and the list unpinned while
    // the document is still held.
    const ComPtr<KZybCodeDocument> m_document;
    const CursorList::Pin m_pin;
    const int m_slot;
    const QScopedValueRollback<bool> m_underWay;
};

// Runs `change`, and aims x at the place where it leaves the cursor.
template <class Change>
void KTextCursor::edit(Change change)
{
    if (isNull() || !m_document->acceptsEdits())
        return;
    const Edit running(*this);
    m_x = {}; // nothing worth holding while the line changes
    change(running);
    if (running.hasCursor())
        setX();
}

void KTextCursor::insertText(const QString& text)
{
    // By value: it may be the document's cached text.
    edit([this, text](const Edit& running) {
        // Plain typing stays outside edit blocks, so that its commands merge.
        const EditBlock oneUndoStep(hasSelection() ? m_document : nullptr);
        removeSelection();
        // The removal has already notified receivers, so m_position may be read only if the cursor
        // survived. With empty text the call just deletes the selection.
        if (text.isEmpty() || !running.hasCursor())
            return;

        const int position = m_position;
        unfoldLine(false);
        running.document().insertText(position, text);
    });
}

void KTextCursor::insertBlock()
{
    edit([this](const Edit& running) {
        const EditBlock oneUndoStep(*this);
        removeSelection();
        if (!running.hasCursor())
            return;

        // Copied before the unfolding, whose receivers may destroy this cursor; the insertion then
        // needs no member of it.
        const int position = m_position;
        unfoldLine(true);
        running.document().insertBlockAt(position, KTextUndoCommand::MoveCursor);
    });
}

void KTextCursor::remove()
{
    if (!hasSelection() || !m_document->acceptsEdits())
        return;
    const Edit running(*this);
    removeSelection();
}

// Inside an edit, which holds the document.
void KTextCursor::removeSelection()
{
    if (!hasSelection())
        return;
    KZybCodeDocument& document = *m_document;
    const int start = selectionStart();
    const int end = selectionEnd();
    // Records which end the position was at: anchor 3 and position 8 give MoveCursor, anchor 8 and
    // position 3 give KeepCursor.
    const auto operation = m_position == end ? KTextUndoCommand::MoveCursor : KTextUndoCommand::KeepCursor;
    const KTextBlock first = document.FindBlock(start);
    const KTextBlock last = document.FindBlock(end);

    // Must come while the selection is intact, because unfoldBlock reads the selected text. The
    // steps after it use only locals.
    unfoldBlock(first, last, false);
    document.announce<NotifyId::CodeDocBlockChanged>(first.fragmentIndex());
    if (last != first)
        document.announce<NotifyId::CodeDocBlockChanged>(last.fragmentIndex());
    // This brings the anchor and the position together.
    document.remove(start, end - start, operation);
}

void KTextCursor::removeSelectedText()
{
    if (!hasSelection())
        return;
    edit([this](const Edit&) {
        const EditBlock oneUndoStep(*this);
        removeSelection();
    });
}

void KTextCursor::deleteChar()
{
    // Handed over before an Edit exists: removeSelectedText starts its own, and one nested in
    // another would be refused.
    if (hasSelection())
        return removeSelectedText();
    edit([this](const Edit&) {
        const int next = nextCursorPosition(m_position, QTextLayout::SkipCharacters);
        m_anchor = skipsFold() ? std::max(next, skipFoldedBlocks(next, MoveOperation::Right)) : next;
        removeSelection();
    });
}

void KTextCursor::deletePreviousChar()
{
    if (hasSelection())
        return removeSelectedText();
    if (isAtStart())
        return;
    edit([this](const Edit&) {
        const TextStore& store = m_document->store();
        const int previous = m_position - 1;
        // The mirror of deleteChar: from 41, with 11 to 40 folded, the anchor becomes 10. The
        // minimum discards a result that lies after the cursor.
        m_anchor =
            skipsFold() ? std::min(previous, skipFoldedBlocks(previous, MoveOperation::Left)) : previous;
        // Removes a surrogate pair whole: with its halves at 6 and 7, the anchor moves from 7 to
        // 6.
        if (store.at(m_anchor).isLowSurrogate() && store.at(m_anchor - 1).isHighSurrogate())
            --m_anchor;
        removeSelection();
    });
}

void KTextCursor::beginEditBlock()
{
    if (m_document)
        m_document->beginEditBlock();
}

void KTextCursor::endEditBlock()
{
    // Ending the block may notify receivers that release the document, so a local reference keeps
    // it alive through the call.
    if (const ComPtr document = m_document)
        document->endEditBlock();
}

void KTextCursor::markContentsDirty(int length)
{
    if (const ComPtr document = m_document)
        document->documentChange(m_position, length);
}

void KTextCursor::setCharFormat(const QTextCharFormat& format)
{
    // Applies to the default format of the whole document, not to the selection.
    if (m_document)
        m_document->SetDefaultCharFormat(format, FormatChangeMode::Set);
}

void KTextCursor::mergeCharFormat(const QTextCharFormat& format)
{
    if (m_document)
        m_document->SetDefaultCharFormat(format, FormatChangeMode::Merge);
}

EditBlock::EditBlock(KZybCodeDocument* document) : m_document(document)
{
    if (document)
        document->beginEditBlock();
}

EditBlock::~EditBlock() noexcept(false)
{
    // An exception from endEditBlock may leave this destructor, which would otherwise terminate
    // the program.
    if (m_document)
        static_cast<KZybCodeDocument&>(*m_document).endEditBlock();
}
