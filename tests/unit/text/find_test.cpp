/*
 * Checks the search of a cursor over the document and within a range, and what happens to its
 * results when the text is edited or searched again. The results are cursors in a list that the
 * document holds, with the anchor at the start of a match and the position at its end. found()
 * draws them into the text as brackets, so a test compares one string.
 */
#include "unit/text/document_fixture.h"

#include <QRegExp>

class Find : public DocumentTest
{
protected:
    // The text with the results in brackets.
    QString found()
    {
        QString text = document->ToPlainText();
        const QList<KTextCursor>& results = document->findResults();
        // From the last result to the first, and the closing bracket before the opening one, so
        // that an insertion never shifts a place still to be used.
        for (auto result = results.rbegin(); result != results.rend(); ++result)
            text.insert(result->position(), ']').insert(result->anchor(), '[');
        return text;
    }
};

TEST_F(Find, CoversTheDocument)
{
    const struct
    {
        const char* text;
        FindFlags flags;
        const char* matches;
    } cases[] = {
        {"ab", {}, "x[ab] [ab]\n[Ab].[ab]c"},
        {"Ab", FindFlag::CaseSensitive, "xab ab\n[Ab].abc"},
        {"ab", FindFlag::WholeWords, "xab [ab]\n[Ab].abc"},
        {".a", FindFlag::WholeWords | FindFlag::RegularExpression, "xab ab\nAb.abc"},
        {"", {}, "xab ab\nAb.abc"},
    };
    load("xab ab\nAb.abc|");
    for (const auto& [text, flags, matches] : cases) {
        cursor.find(text, false, flags);
        EXPECT_EQ(found(), matches);
    }
    // "^" and "$" apply to each line. At the end of the first line "c*" matches nothing, and such
    // an empty match is not reported.
    cursor.find(QRegExp("^.|c*$"), false, {});
    EXPECT_EQ(found(), "[x]ab ab\n[A]b.ab[c]");
}

TEST_F(Find, InARangeStopsAtTheFirstLineWithAMatch)
{
    const struct
    {
        int startLine, endLine, startColumn, endColumn;
        const char* matches;
    } cases[] = {
        {0, 2, 0, 0, "[ab]\nab ab\nab"}, {0, 2, 1, 0, "ab\n[ab] [ab]\nab"},
        {1, 1, 1, 4, "ab\nab [ab]\nab"}, {1, 1, 1, 3, "ab\nab ab\nab"},
        {1, 1, 3, 0, "ab\nab ab\nab"},   {2, INT_MAX, -5, INT_MAX, "ab\nab ab\n[ab]"},
        {3, 9, 0, 9, "ab\nab ab\nab"},
    };
    load("ab\nab ab\nab|");
    for (const auto& [startLine, endLine, startColumn, endColumn, matches] : cases) {
        const int answer = cursor.findRange(startLine, endLine, startColumn, endColumn, "AB", {});
        EXPECT_EQ(found(), matches);
        // The answer says whether there is a match, not how many: two matches also give 1.
        EXPECT_EQ(answer, found().contains('[') ? 1 : 0) << matches;
    }
    EXPECT_EQ(cursor.findRange(0, 2, 0, 9, "a.", FindFlag::RegularExpression), 1);
    // Without flags a plain text ignores case, as "AB" does above, but an expression does not.
    EXPECT_EQ(cursor.findRange(0, 2, 0, 9, "A.", FindFlag::RegularExpression), 0);
}

TEST_F(Find, ResultsFollowEditsAndCanSearchAgain)
{
    load("|\nab ab");
    QList<KTextCursor>& results = cursor.find("ab", false, {});
    results[0].setFromFind(true);
    cursor.insertText("new\n");
    // Inserts exactly at the end of the first result, which must not grow to take in the "!".
    KTextCursor(document.get(), results[0].position()).insertText("!");
    EXPECT_EQ(found(), "new\n\n[ab]! [ab]");

    // The searching cursor is itself an element of the list that the search replaces.
    results[1].find("new", false, {});
    EXPECT_EQ(found(), "[new]\n\nab! ab");
    cursor.clearFind();
    EXPECT_TRUE(results.isEmpty());
}
