#include "text/text_store.h"

bool TextStore::isSeparator(int fragment) const
{
    return m_buffer[m_fragments[fragment].stringPosition] == kLineSeparator;
}

bool TextStore::isOnePiece(int position, int length) const
{
    const auto [fragment, start] = m_fragments.locate(position);
    return position + length <= start + m_fragments.size(fragment);
}

bool TextStore::isEndOfPiece(int position, int length) const
{
    const auto [fragment, start] = m_fragments.locate(position);
    return fragment != 0 && start < position && position + length == start + m_fragments.size(fragment);
}

int TextStore::stringPosition(int position) const
{
    const auto [fragment, start] = m_fragments.locate(position);
    return m_fragments[fragment].stringPosition + position - start;
}

QChar TextStore::at(int position) const
{
    const auto [fragment, start] = m_fragments.locate(position);
    return fragment != 0 ? m_buffer[m_fragments[fragment].stringPosition + position - start] : QChar();
}

QString TextStore::text(int position, int length) const
{
    auto [fragment, start] = m_fragments.locate(position);
    QString result;
    result.reserve(length);
    for (int skipped = position - start; fragment != 0 && result.size() < length; skipped = 0) {
        const int count = std::min(m_fragments.size(fragment) - skipped, length - result.size());
        result.append(m_buffer.constData() + m_fragments[fragment].stringPosition + skipped, count);
        fragment = m_fragments.next(fragment);
    }
    return result;
}

int TextStore::appendToBuffer(QStringView text)
{
    const int stringPosition = m_buffer.size();
    m_buffer.append(text.data(), static_cast<int>(text.size()));
    return stringPosition;
}

bool TextStore::split(int position)
{
    const auto [fragment, start] = m_fragments.locate(position);
    if (fragment == 0 || start == position)
        return false;

    const int kept = position - start;
    const int rest = m_fragments.size(fragment) - kept;
    const int restInBuffer = m_fragments[fragment].stringPosition + kept;
    m_fragments.setSize(fragment, kept);
    m_fragments[m_fragments.insert_single(position, rest)].stringPosition = restInBuffer;
    return true;
}

bool TextStore::unite(int fragment)
{
    const int next = m_fragments.next(fragment);
    if (next == 0 || isSeparator(next) || !isContinuedAt(fragment, m_fragments[next].stringPosition))
        return false;

    m_fragments.setSize(fragment, m_fragments.size(fragment) + m_fragments.size(next));
    m_fragments.erase_single(next);
    return true;
}

int TextStore::insertText(int position, int stringPosition, int length)
{
    // Typing continues the piece before it.
    const auto [before, start] = m_fragments.locate(position - 1);
    if (before != 0 && start + m_fragments.size(before) == position && isContinuedAt(before, stringPosition))
        m_fragments.setSize(before, m_fragments.size(before) + length);
    else
        insertFragment(position, stringPosition, length);

    const int line = lineAt(position);
    m_lines.setSize(line, m_lines.size(line) + length);
    return line;
}

int TextStore::removeText(int position, int length)
{
    if (const auto [fragment, start] = m_fragments.locate(position); start < position)
        m_fragments.setSize(fragment, position - start);
    else
        m_fragments.erase_single(fragment);
    const int line = lineAt(position);
    m_lines.setSize(line, m_lines.size(line) - length);
    return line;
}

int TextStore::insertSeparator(int position, int stringPosition, bool splitsLine)
{
    insertFragment(position, stringPosition, 1);

    int newStart = position;
    int newSize = 1;
    if (const auto [line, start] = m_lines.locate(position); line != 0 && splitsLine) {
        newStart = position + 1;
        newSize = start + m_lines.size(line) - position;
        m_lines.setSize(line, newStart - start);
    }
    const int newLine = m_lines.insert_single(newStart, newSize);
    m_lines[newLine].serial = ++m_lastSerial;
    return newLine;
}

void TextStore::removeSeparator(int position, int line)
{
    if (const int ended = lineAt(position); ended != line) {
        m_lines.setSize(ended, m_lines.size(ended) + m_lines.size(line) - 1);
        m_lines[ended].userState = m_lines[line].userState;
    }
    m_lines.erase_single(line);
    m_fragments.erase_single(m_fragments.findNode(position));
}

void TextStore::clear()
{
    m_buffer.clear();
    m_fragments.clear();
    m_lines.clear();
}

bool TextStore::isContinuedAt(int fragment, int stringPosition) const
{
    return m_fragments[fragment].stringPosition + m_fragments.size(fragment) == stringPosition
           && !isSeparator(fragment);
}

void TextStore::insertFragment(int position, int stringPosition, int length)
{
    split(position);
    m_fragments[m_fragments.insert_single(position, length)].stringPosition = stringPosition;
}
