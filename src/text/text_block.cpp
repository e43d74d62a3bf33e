/*
 * Answers questions about one line through a light handle: a document, an index into its line map,
 * and the serial the line had when the handle was made. Most methods first ask isValid(), then
 * read places and sizes from the map, characters from the store, and the rest from the line's
 * data. A handle whose line has gone gives neutral answers such as 0, -1 or an empty string.
 */
#include <zodar/text_block.h>

#include "text/code_document.h"
#include "text/text_steps.h"

KTextBlock::KTextBlock(KZybCodeDocument* document, int blockIndex) : m_document(document), m_index(blockIndex)
{
    // An index can pass to a new line after its own has gone, so isValid() compares this serial
    // too.
    if (document && document->store().lines().contains(blockIndex))
        m_serial = document->lineData(blockIndex).serial;
}

bool KTextBlock::operator<(const KTextBlock& other) const
{
    return other.isValid() && position() < other.position();
}

bool KTextBlock::isValid() const
{
    return m_document && m_document->store().lines().contains(m_index)
           && m_document->lineData(m_index).serial == m_serial;
}

IKZybCodeDocument* KTextBlock::document() const
{
    return m_document;
}

int KTextBlock::position() const
{
    return isValid() ? m_document->store().lines().position(m_index) : 0;
}

int KTextBlock::length() const
{
    return isValid() ? m_document->store().lines().size(m_index) : 0;
}

int KTextBlock::blockNumber() const
{
    return isValid() ? m_document->store().lines().position(m_index, kLineField) : -1;
}

bool KTextBlock::contains(int position) const
{
    const int start = this->position();
    return position >= start && position < start + length();
}

KTextBlock KTextBlock::next() const
{
    return isValid() ? KTextBlock(m_document, m_document->store().lines().next(m_index)) : KTextBlock();
}

KTextBlock KTextBlock::previous() const
{
    // Stepping off either end gives a document with index 0. It is not valid, yet previous() goes
    // on from it to the last line, because the map answers previous(0) with last().
    const bool isPastAnEnd = m_document && m_index == 0;
    if (!isPastAnEnd && !isValid())
        return {};
    return {m_document, m_document->store().lines().previous(m_index)};
}

QString KTextBlock::text() const
{
    // The length counts the separator that ends the line; the text leaves it out.
    return isValid() ? m_document->store().text(position(), length() - 1) : QString();
}

QTextCharFormat KTextBlock::charFormat() const
{
    return isValid() ? m_document->DefaultCharFormat() : QTextCharFormat();
}

bool KTextBlock::atSpace(int index) const
{
    // An invalid line has length 0, so the range check also keeps the store from being asked.
    return index >= 0 && index < length() && isBlank(m_document->store().at(position() + index));
}

bool KTextBlock::atWordSeparator(int index) const
{
    return index >= 0 && index < length() && isWordSeparator(m_document->store().at(position() + index));
}

// A symbol inside a closed string does not count: `"//" + b` gives false, for the closing quote
// clears `found`. In `a = "x // y` the string never closes, so the answer is true.
bool KTextBlock::hasCommentSymbol() const
{
    const QString line = text();
    bool inString = false;
    bool found = false; // in the open string, where it counts unless the string closes
    for (int index = 0; index < line.size(); ++index) {
        const QStringView rest = QStringView(line).mid(index);
        if (rest.front() == u'"') {
            inString = !inString;
            found = false;
        } else if (rest.startsWith(u"//") || rest.startsWith(u"/*")) {
            if (!inString)
                return true;
            found = true;
        }
    }
    return found;
}

int KTextBlock::revision() const
{
    return isValid() ? m_document->lineData(m_index).revision : -1;
}

void KTextBlock::setRevision(int revision)
{
    if (isValid())
        m_document->lineData(m_index).revision = revision;
}

int KTextBlock::userState() const
{
    return isValid() ? m_document->lineData(m_index).userState : -1;
}

void KTextBlock::setUserState(int state)
{
    if (isValid())
        m_document->lineData(m_index).userState = state;
}
