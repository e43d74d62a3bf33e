#pragma once

#include "text/fragment_map.h"

#include <zodar/text_block.h>

#include <memory>

inline constexpr QChar kLineSeparator = u'\n';

// A piece of the text buffer. A separator is a piece of its own.
struct KTextFragmentData
{
    int stringPosition = 0;
};

struct KTextBlockData
{
    BreakPointStatus breakPoint = BreakPointStatus::None;
    BookMarkStatus bookMark = BookMarkStatus::None;
    std::unique_ptr<KFoldIndentMap> foldDepths;
    std::unique_ptr<KHiddenMap> hidden;
    int userState = -1;
    int revision = 0;
    std::uint32_t serial = 0; // from 1; no two lines of a document share one
};

using KTextFragmentMap = KFragmentMap<KTextFragmentData, 1>;
// Field 0 counts a line's characters with its separator, and this one counts lines.
inline constexpr int kLineField = 1;
using KTextBlockMap = KFragmentMap<KTextBlockData, 2>;

// A piece table with a map of its lines. Text is only ever appended to the buffer, so what an undo command
// points at stays there. Each change leaves both maps consistent, and trusts its arguments.
class TextStore
{
public:
    const KTextFragmentMap& fragments() const { return m_fragments; }
    const KTextBlockMap& lines() const { return m_lines; }
    KTextBlockData& lineData(int line) { return m_lines[line]; }

    int length() const { return m_lines.length(); }
    int lineAt(int position) const { return m_lines.findNode(position); }
    bool isSeparator(int fragment) const;
    bool isOnePiece(int position, int length) const;
    // Whether the range is the end of a piece, and not the whole of it.
    bool isEndOfPiece(int position, int length) const;
    // Where the character at `position` lies in the buffer.
    int stringPosition(int position) const;
    QChar at(int position) const;
    // As much of the range as lies in the text.
    QString text(int position, int length) const;

    // Answers the string position.
    int appendToBuffer(QStringView text);

    // Makes `position` a boundary between fragments. False when it was one.
    bool split(int position);
    // Joins a fragment with the next one, when that continues it in the buffer.
    bool unite(int fragment);

    // These two change one line, and answer it. What is removed is exactly one fragment, or the end of one.
    int insertText(int position, int stringPosition, int length);
    int removeText(int position, int length);

    // Inserts a separator, and answers the new line. When it `splitsLine`, the line keeps its node for the
    // text before the position; otherwise the new line is an empty one at the position.
    int insertSeparator(int position, int stringPosition, bool splitsLine);
    // Removes the separator at `position` with the node of `line`: either the empty line that it ends, or
    // the line after it, whose text and user state pass to the line before.
    void removeSeparator(int position, int line);

    // Leaves no line at all.
    void clear();

private:
    bool isContinuedAt(int fragment, int stringPosition) const;
    void insertFragment(int position, int stringPosition, int length);

    QString m_buffer;
    KTextFragmentMap m_fragments;
    KTextBlockMap m_lines;
    std::uint32_t m_lastSerial = 0;
};
