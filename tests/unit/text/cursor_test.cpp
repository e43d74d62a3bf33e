/*
 * Tests of KTextCursor that load a text with the cursor drawn in, act on that cursor, and compare
 * the text drawn again afterwards. The same table of moves runs both without and with a Fonts
 * object alive, so moving by columns and moving by measured layout have to agree on it. What
 * differs between the two is tested next to each run, and random texts are stepped through beside
 * a QTextLayout.
 */
#include "unit/text/document_fixture.h"

#include <QGuiApplication>

#include <random>

using Move = MoveOperation;

namespace {

// Qt's offscreen platform never frees its screen; the minimal one does.
class Fonts
{
    std::string m_words[3] = {"test", "-platform", "minimal:enable_fonts"};
    // QGuiApplication keeps referring to the count and the argument array it is given, so both are
    // members declared ahead of it: they are made before it and outlive it. The null ends the
    // array and is not counted in m_count.
    char* m_arguments[4] = {m_words[0].data(), m_words[1].data(), m_words[2].data(), nullptr};
    int m_count = 3;
    QGuiApplication m_application{m_count, m_arguments};
};

} // namespace

class Cursor : public DocumentTest
{
protected:
    void checkMoves()
    {
        const struct
        {
            const char* before;
            Move move;
            const char* after;
            // What movePosition() has to answer. It can be false although the selection goes:
            // "^a|" moved right at the end of the text becomes "a|".
            bool moved = true;
        } cases[] = {
            {"ab\nc|d", Move::Up, "a|b\ncd"},
            {"abc|\nd", Move::Down, "abc\nd|"},
            {"a^b|", Move::Down, "a^b|", false},
            {"a|b", Move::Up, "a|b", false},
            {"a\nb|c", Move::StartOfLine, "a\n|bc"},
            {"a|b\nc", Move::EndOfLine, "ab|\nc"},
            {"a|\n\nc", Move::NextBlock, "a\n|\nc"},
            {"ab\nc|", Move::PreviousBlock, "|ab\nc"},
            {"a|\nb", Move::Right, "a\n|b"},
            {"^a|", Move::Right, "a|", false},
            {"|e\u0301x", Move::Right, "e\u0301|x"},
            {"\U0001F600|", Move::Left, "|\U0001F600"},
            {"|foo  (x", Move::NextWord, "foo  |(x"},
            {"a.b_c |d", Move::PreviousWord, "a.|b_c d"},
            {"a |bc", Move::StartOfWord, "a |bc"},
            {"a.|", Move::StartOfWord, "a.|", false},
            {"a|();b", Move::EndOfWord, "a();|b"},
            {"a| b", Move::EndOfWord, "a| b", false},
            {"^a|", Move::NoMove, "^a|"},
        };
        for (const auto& [before, move, after, moved] : cases) {
            load(before);
            EXPECT_EQ(cursor.movePosition(move), moved) << before;
            EXPECT_EQ(shown(), after);
        }

        // The column survives a line too short for it: from column 4, two lines down passes over
        // "1" and still ends at column 4 of the last line.
        load("1234|5\n1\n12345");
        cursor.movePosition(Move::Down, MoveMode::KeepAnchor, 2);
        EXPECT_EQ(shown(), "1234^5\n1\n1234|5");
    }

    void useFont(const char* family, int size) { document->SetDefaultFont(QFont(family, size)); }
};

TEST_F(Cursor, MovesByColumnsWithoutFonts)
{
    checkMoves();
    // The character below takes two UTF-16 units, so column 1 would split it, and the cursor stops
    // before it instead.
    load("a|\n\U0001F600");
    cursor.movePosition(Move::Down);
    EXPECT_EQ(shown(), "a\n|\U0001F600");
}

TEST_F(Cursor, MovesByPixelsAndRowsWithFonts)
{
    const Fonts fonts;
    useFont("DejaVu Sans Mono", 12);
    checkMoves();

    useFont("DejaVu Sans", 12);
    // In a proportional font two W are wider than four i, so a move by pixels ends beyond column
    // 4, where one by columns would stop at 2.
    load("WW|W\niiiiiiiiiiii");
    cursor.movePosition(Move::Down);
    EXPECT_GT(cursor.positionInBlock(), 4);

    // U+2028 breaks a row inside one block. Position 4 is therefore column 1 of the second row,
    // and selecting the line takes the row rather than the block.
    load("a|b\u2028ab");
    cursor.movePosition(Move::Down);
    EXPECT_EQ(shown(), "ab\u2028a|b");
    EXPECT_EQ(cursor.columnNumber(), 1);
    cursor.movePosition(Move::Up);
    cursor.select(SelectionType::LineUnderCursor);
    EXPECT_EQ(shown(), "^ab|\u2028ab");
}

TEST_F(Cursor, StepsAsATextLayoutDoes)
{
    const Fonts fonts;
    const QStringList pieces{"a",      "_",         "7",  " ",      "\t",     "\u00A0",       "\u2003",
                             ".",      "\\",        "\"", "\u0301", "\u4E2D", "\u0915\u093F", "\U0001F600",
                             "\u200D", "\U0001F1E9"};
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        QString text;
        while (text.size() < 12)
            text += pieces[static_cast<int>(random() % pieces.size())];
        load(text);
        const QTextLayout layout(text);
        for (int column = 0; column <= text.size(); ++column) {
            const std::pair<Move, int> steps[] = {
                {Move::Right, layout.nextCursorPosition(column)},
                {Move::Left, layout.previousCursorPosition(column)},
                {Move::WordRight, layout.nextCursorPosition(column, QTextLayout::SkipWords)},
                {Move::WordLeft, layout.previousCursorPosition(column, QTextLayout::SkipWords)},
            };
            for (const auto& [move, target] : steps) {
                // The step before moved the cursor, so each one starts from the column again, even
                // from one inside a surrogate pair.
                cursor.setPosition(column);
                cursor.movePosition(move);
                ASSERT_EQ(cursor.position(), target)
                    << text << " at " << column << " by " << static_cast<int>(move);
            }
        }
    }
}

TEST_F(Cursor, XIsThatOfTheMomentItWasSet)
{
    const Fonts fonts;
    const std::function<void()> laterChanges[] = {
        [&] { KTextCursor(line(1)).insertText("WWW"); },
        [&] { KTextCursor(document.get(), 3).deleteChar(); },
        [&] { document->Undo(); },
        [&] { document->SetPlainText({}); },
        [&] { cursor.setPositionPrivate(0); },
        [&] { useFont("DejaVu Sans", 30); },
    };
    for (const std::function<void()>& change : laterChanges) {
        load("one|two");
        cursor.insertText("\nii");
        // The cursor stands after "ii" on the second line. A copy is asked for the x first, and
        // the original only once the text, the position or the font has changed.
        const int x = KTextCursor(cursor).verticalMovementX();
        ASSERT_GT(x, document->DocumentMargin());
        change();
        EXPECT_EQ(cursor.verticalMovementX(), x) << &change - laterChanges;
    }
}

TEST_F(Cursor, Selects)
{
    // A block is selected together with the break before it. An empty one gives no selection, and
    // the one there was goes too.
    const struct
    {
        const char* before;
        SelectionType type;
        const char* after;
    } cases[] = {
        {"a.fo|o(", SelectionType::WordUnderCursor, "a.^foo|("},
        {"foo |bar", SelectionType::WordBeforeCursor, "^foo| bar"},
        {"a\nb|c\nd", SelectionType::LineUnderCursor, "a\n^bc|\nd"},
        {"a\nb|c\nd", SelectionType::BlockUnderCursor, "a^\nbc|\nd"},
        {"^a\n|\nd", SelectionType::BlockUnderCursor, "a\n|\nd"},
        {"a\n|b", SelectionType::Document, "^a\nb|"},
    };
    for (const auto& [before, type, after] : cases) {
        load(before);
        cursor.select(type);
        EXPECT_EQ(shown(), after);
    }
    EXPECT_EQ(cursor.selectedText(), "a\nb");
    EXPECT_EQ(cursor.selectedLineCount(), 2);
}

TEST_F(Cursor, NeverLeavesTheText)
{
    load("a|b");
    // A new cursor is clamped to the text: 99 becomes the end and -7 the start. An existing one
    // refuses 5, as the text has four characters by then, and stays where it was.
    KTextCursor(document.get(), 99).insertText(">");
    KTextCursor(document.get(), -7).insertText("<");
    EXPECT_FALSE(cursor.setPositionPrivate(5));
    cursor.setPosition(5);
    EXPECT_EQ(shown(), "<a|b>");

    // One that stays put inserts lines in their order, and its anchor still follows a removal.
    load("a|b^");
    cursor.setFromFind(true);
    cursor.insertText("1\n2");
    EXPECT_EQ(shown(), "a|1\n2");
}

TEST_F(Cursor, ANullOneDoesNothing)
{
    // No text is loaded here, so the cursor is still a default one without a document.
    cursor.insertText("a"), cursor.insertBlock(), cursor.deleteChar(), cursor.deletePreviousChar();
    cursor.select(SelectionType::BlockUnderCursor), cursor.markContentsDirty(1);
    const EditBlock block(cursor);
    EXPECT_FALSE(cursor.movePosition(Move::NoMove));
    EXPECT_FALSE(cursor.isAtStart() || cursor.isAtEnd() || cursor.isAtWordStart() || cursor.isAtWordEnd());
    EXPECT_EQ(cursor.verticalMovementX(), -1);
    EXPECT_EQ(cursor.columnNumber(), 0);
    EXPECT_TRUE(cursor.find("a", false, {}).isEmpty());
}
