// Searching a code document.

#include <zodar/text_cursor.h>

#include "text/code_document.h"

#include <QRegExp>

namespace {

QRegExp fixedString(const QString& text, FindFlags flags)
{
    return QRegExp(text, flags.testFlag(FindFlag::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive,
                   QRegExp::FixedString);
}

// True if the characters on both sides of the boundary are letters or digits. In "concat",
// boundary 3 lies between "n" and "c", so "cat" is no whole word there. An underscore is neither,
// so it ends a word.
bool isInsideWord(const QString& text, int boundary)
{
    return boundary > 0 && boundary < text.size() && text[boundary - 1].isLetterOrNumber()
           && text[boundary].isLetterOrNumber();
}

// The list is reused by the next search on the same document, so a caller's reference then shows
// the new results. Cursors without a document share one static list that stays empty.
QList<KTextCursor>& emptiedResults(KZybCodeDocument* document)
{
    static QList<KTextCursor> withoutDocument;
    QList<KTextCursor>& results = document ? document->findResults() : withoutDocument;
    results.clear();
    return results;
}

} // namespace

// The cursor that searches may itself be a result, so it is not touched once the results are emptied.

QList<KTextCursor>& KTextCursor::find(const QRegExp& expression, bool, FindFlags flags)
{
    KZybCodeDocument* const document = m_document;
    QList<KTextCursor>& results = emptiedResults(document);
    if (document && !expression.isEmpty()) {
        for (KTextBlock line = document->FirstBlock(); line.isValid(); line = line.next())
            findInBlock(line, expression, flags, results);
    }
    return results;
}

QList<KTextCursor>& KTextCursor::find(const QString& text, bool unused, FindFlags flags)
{
    return find(fixedString(text, flags), unused, flags);
}

// Returns 1 at the first line that has a match, leaving all matches of that line in the results,
// and 0 if there is none. It is not a count.
int KTextCursor::findRange(int startLine, int endLine, int startColumn, int endColumn, const QString& text,
                           FindFlags flags)
{
    KZybCodeDocument* const document = m_document;
    QList<KTextCursor>& results = emptiedResults(document);
    if (!document)
        return 0;

    const QRegExp expression =
        flags.testFlag(FindFlag::RegularExpression) ? QRegExp(text) : fixedString(text, flags);
    KTextBlock line = document->FindBlockByNumber(startLine);
    for (int number = startLine; line.isValid() && number <= endLine; ++number, line = line.next()) {
        const int from = number == startLine ? std::max(startColumn, 0) : 0;
        // endColumn is inclusive and limits the last line only, as startColumn limits only the
        // first.
        const int to = number == endLine ? endColumn : line.length() - 1;
        findInBlockRange(from, to, line, expression, flags, results);
        if (!results.isEmpty())
            return 1;
    }
    return 0;
}

void KTextCursor::clearFind()
{
    emptiedResults(m_document);
}

void KTextCursor::findInBlock(const KTextBlock& line, const QRegExp& expression, FindFlags flags,
                              QList<KTextCursor>& results)
{
    findInBlockRange(0, line.length() - 1, line, expression, flags, results);
}

void KTextCursor::findInBlockRange(int from, int to, const KTextBlock& line, const QRegExp& expression,
                                   FindFlags flags, QList<KTextCursor>& results)
{
    // A line's length counts its separator: "abc" has length 4 and last column 2. An empty line
    // gives -1, so the search returns at once.
    const int lastColumn = std::min(to, line.length() - 2);
    if (from > lastColumn)
        return;

    const int start = line.position() + from;
    const QString text = line.docHandle()->store().text(start, lastColumn - from + 1);
    // An empty match ends the loop, since searching again from its end would find it forever.
    for (int index = expression.indexIn(text); index >= 0 && expression.matchedLength() > 0;) {
        const int end = index + expression.matchedLength();
        if (!flags.testFlag(FindFlag::WholeWords)
            || !(isInsideWord(text, index) || isInsideWord(text, end))) {
            // Put into the list first and attached there, because a document's cursor list stores
            // the addresses of its cursors.
            results.append(KTextCursor());
            KTextCursor& match = results.last();
            match.attach(line.docHandle());
            // The anchor goes to the start of the match and the position to its end: with start
            // 104, index 2 and length 3, they are 106 and 109.
            match.setPosition(start + index);
            match.setPosition(start + end, MoveMode::KeepAnchor);
        }
        // Continues after the match, so matches never overlap: "aa" is found twice in "aaaa".
        index = expression.indexIn(text, end);
    }
}
