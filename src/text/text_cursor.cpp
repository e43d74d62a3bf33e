// A cursor's state, and how it follows the document's changes.

#include <zodar/text_cursor.h>

#include "text/code_document.h"
#include "text/line_layout.h"

#include <cstdlib>

KTextCursor::KTextCursor(IKZybCodeDocument* document) : KTextCursor(document, 0)
{
    // Fixes x at 0 in place of the value left open by setX(), so that asking for it needs no
    // layout.
    setVerticalMovementX(0);
}

KTextCursor::KTextCursor(IKZybCodeDocument* document, int position)
{
    if (!document)
        return;
    attach(static_cast<KZybCodeDocument*>(document));
    // The last place a cursor can take is one less than the character count: with 10 characters,
    // 25 becomes 9 and -3 becomes 0.
    m_position = m_anchor = std::max(0, std::min(position, document->CharacterCount() - 1));
    setX();
}

KTextCursor::KTextCursor(const KTextBlock& block) : KTextCursor(block.document(), block.position())
{
    setVerticalMovementX(0);
}

// Goes through the assignment so that attach() registers the new cursor with the document. Copying
// the members alone would skip that.
KTextCursor::KTextCursor(const KTextCursor& other)
{
    *this = other;
}

KTextCursor& KTextCursor::operator=(const KTextCursor& other)
{
    if (this == &other)
        return *this;
    copy(other);
    m_keepPositionOnInsert = other.m_keepPositionOnInsert;
    return *this;
}

KTextCursor::~KTextCursor()
{
    attach(nullptr);
}

// Leaves out `m_keepPositionOnInsert`, which only the assignment operator takes over.
void KTextCursor::copy(const KTextCursor& other)
{
    attach(other.m_document);
    m_x = other.m_x;
    m_position = other.m_position;
    m_anchor = other.m_anchor;
    m_changed = other.m_changed;
}

void KTextCursor::toNull()
{
    *this = KTextCursor();
}

bool KTextCursor::operator==(const KTextCursor& other) const
{
    // Comparing the stored x first can spare the layouts that x() may need.
    return m_document == other.m_document && m_position == other.m_position && m_anchor == other.m_anchor
           && (m_x == other.m_x || x() == other.x());
}

IKZybCodeDocument* KTextCursor::document() const
{
    return m_document;
}

QString KTextCursor::selectedText() const
{
    if (!hasSelection())
        return {};
    return m_document->store().text(selectionStart(), selectionEnd() - selectionStart());
}

int KTextCursor::selectedLineCount() const
{
    return isNull() ? 1 : std::abs(blockNumber() - m_document->FindBlock(m_anchor).blockNumber()) + 1;
}

KTextBlock KTextCursor::block() const
{
    return isNull() ? KTextBlock() : m_document->FindBlock(m_position);
}

int KTextCursor::blockNumber() const
{
    return isNull() ? 0 : block().blockNumber();
}

int KTextCursor::positionInBlock() const
{
    return isNull() ? 0 : m_position - block().position();
}

int KTextCursor::columnNumber() const
{
    if (!block().isValid())
        return 0;
    const LineLayout layout = blockLayout(block());
    const int column = positionInBlock();
    // Counts from the start of the row, not of the line: column 12 in a row that starts at 10
    // gives 2.
    return column - layout.row(layout.rowAt(column)).start;
}

bool KTextCursor::isAtStart() const
{
    return m_position == 0;
}

bool KTextCursor::isAtEnd() const
{
    return !isNull() && m_position == m_document->CharacterCount() - 1;
}

bool KTextCursor::isAtBlockStart() const
{
    return !isNull() && positionInBlock() == 0;
}

bool KTextCursor::isAtBlockEnd() const
{
    return !isNull() && m_document->store().at(m_position) == kLineSeparator;
}

bool KTextCursor::isAtWordStart() const
{
    const KTextBlock line = block();
    const int before = positionInBlock() - 1;
    return isAtBlockStart() || line.atSpace(before) || line.atWordSeparator(before);
}

bool KTextCursor::isAtWordEnd() const
{
    // Tries the move on a temporary cursor, so this one stays where it is.
    return !isNull() && !KTextCursor(m_document, m_position).movePosition(MoveOperation::EndOfWord);
}

QTextCharFormat KTextCursor::charFormat() const
{
    return isNull() ? QTextCharFormat() : m_document->DefaultCharFormat();
}

int KTextCursor::verticalMovementX() const
{
    return static_cast<int>(x());
}

void KTextCursor::setVerticalMovementX(int x)
{
    if (!isNull())
        m_x = {.value = x};
}

void KTextCursor::setX()
{
    m_x = {};
    // With the value empty, x() works it out from the position when next asked. Many moves then
    // cost no layout.
    if (!isNull() && !m_document->isInEditBlock())
        m_x.value.reset();
}

void KTextCursor::setPosition(int position, MoveMode mode)
{
    if (isNull() || position < 0 || position >= m_document->CharacterCount())
        return;
    m_position = position;
    if (mode == MoveMode::MoveAnchor)
        clearSelection();
    setX();
}

// Moves the position but neither the anchor nor the x. False means that nothing moved, which
// includes a move to the same place.
bool KTextCursor::setPositionPrivate(int position)
{
    if (isNull() || position < 0 || position >= m_document->CharacterCount() || position == m_position)
        return false;
    // Must come before the position changes, since holdX() works out the column from the old one.
    if (m_x.followsPosition())
        holdX(std::make_shared<LineImage>(block()), block().position());
    m_position = position;
    return true;
}

// Shifts both ends of the selection after a change at `position`; a negative `addedOrRemoved` is a
// removal. The result speaks of the position only, even if the anchor has moved.
AdjustResult KTextCursor::adjustPosition(int position, int addedOrRemoved,
                                         KTextUndoCommand::Operation operation)
{
    const bool isHeld = m_keepPositionOnInsert && m_position == position;
    // Held or not, the anchor follows a removal: it might be left outside the text.
    if (isNull() || (isHeld && addedOrRemoved > 0))
        return AdjustResult::CursorUnchanged;

    const auto follow = [&](int& end) {
        if (end < position || (end == position && operation == KTextUndoCommand::KeepCursor))
            return false;
        // After 4 characters are removed at 10, an end at 20 goes to 16, and one at 12, inside the
        // removed text, stops at 10 instead of 8.
        end = std::max(position, end + addedOrRemoved);
        return true;
    };
    follow(m_anchor);
    return follow(m_position) && !isHeld ? AdjustResult::CursorMoved : AdjustResult::CursorUnchanged;
}

void KTextCursor::attach(KZybCodeDocument* document)
{
    // Returning early keeps a cursor from being registered twice with one document.
    if (document == m_document)
        return;
    if (m_document)
        m_document->removeCursor(this);
    m_document = document;
    if (m_document)
        m_document->addCursor(this);
}

// Works x out only when asked. A held line image comes first, then an empty value; either way the
// result is stored and the image dropped, so the next call needs no layout.
double KTextCursor::x() const
{
    if (m_x.line)
        m_x = {.value = LineLayout(*m_x.line).xAt(m_x.column)};
    else if (!m_x.value)
        m_x.value = blockLayout(block()).xAt(positionInBlock());
    return *m_x.value;
}

// Keeps the line as it was, with the column in it, so that x can still be found after the text has
// changed. The layout itself waits for x().
void KTextCursor::holdX(std::shared_ptr<const LineImage> line, int lineStart)
{
    m_x = {std::nullopt, std::move(line), m_position - lineStart};
}

LineLayout KTextCursor::blockLayout(const KTextBlock& line)
{
    return LineLayout(LineImage(line));
}
