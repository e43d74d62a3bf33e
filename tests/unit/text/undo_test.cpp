/*
 * Checks how edits are grouped into undo steps and what undo and redo bring back: the text, the
 * cursor and the revision of a line. Most tests edit a loaded text and then undo until nothing is
 * left, comparing the texts passed on the way.
 */
#include "unit/text/document_fixture.h"

class Undo : public DocumentTest
{
protected:
    // The text after each undo, joined by commas.
    QString undoAll()
    {
        // A step back to an empty text adds an empty entry, so "ab," stands for two steps: first
        // to "ab", then to nothing.
        QStringList texts;
        while (document->IsUndoAvailable()) {
            document->Undo();
            texts << document->ToPlainText();
        }
        return texts.join(',');
    }
};

TEST_F(Undo, RunsOfTheSameKeyMerge)
{
    // "<" is backspace, ">" is delete and "-" a step to the left.
    const struct
    {
        const char *text, *keys, *steps;
    } cases[] = {
        {"|", "abc", ""},
        {"abcd|", "<<<", "abcd"},
        {"|abcd", ">>>", "abcd"},
        {"|", "ab-c", "ab,"},
        {"|", "ab\ncd", "ab\n,ab,"},
        {"|", "ab<c", "a,ab,"},
        {"a\nb|", "<<<", "a,a\n,a\nb"},
        {"^ab|", "cd", "c,ab"},
    };
    for (const auto& [text, keys, steps] : cases) {
        load(text);
        for (const QChar key : QString(keys)) {
            if (key == '<')
                cursor.deletePreviousChar();
            else if (key == '>')
                cursor.deleteChar();
            else if (key == '-')
                cursor.movePosition(MoveOperation::Left);
            else
                cursor.insertText(key);
        }
        EXPECT_EQ(undoAll(), steps) << keys;
    }
}

TEST_F(Undo, APasteIsOneStepAndRedoAnswersItsEnd)
{
    load("<|>");
    cursor.insertText("one\r\ntwo\nthree");
    EXPECT_EQ(undoAll(), "<>");
    // The end of the paste: "<" takes 1, the words 3, 3 and 5, and the two line breaks 1 each,
    // which makes 14.
    EXPECT_EQ(document->Redo(), std::pair(14, 14));
    EXPECT_EQ(shown(), "<one\ntwo\nthree|>");

    document->Undo();
    // A new edit after an undo drops what could be redone, so the next Redo() has nothing to do
    // and answers (-1, -1).
    EXPECT_THAT(announcedBy([&] { cursor.insertText("x"); }).toStdString(), testing::HasSubstr("334"));
    EXPECT_EQ(document->Redo(), std::pair(-1, -1));

    EXPECT_EQ(announcedBy([&] { document->SetUndoRedoEnabled(false); }), "333");
    // Typed while recording is off, so it leaves no step behind, and switching undo on again does
    // not bring back the earlier ones.
    cursor.insertText("y");
    document->SetUndoRedoEnabled(true);
    EXPECT_FALSE(document->IsUndoAvailable());
}

TEST_F(Undo, ASurrogatePairInTwoPiecesGoesAndComesWhole)
{
    const QString pair = QString::fromUtf8("\U0001F600");
    load("|" + pair.right(1));
    // The two halves arrive separately, the second by load() and the first by typing, yet one
    // backspace must take both and one undo must return both. Half a pair would be no valid
    // character.
    cursor.insertText(pair.left(1));
    cursor.movePosition(MoveOperation::End);

    cursor.deletePreviousChar();
    EXPECT_EQ(shown(), "|");
    document->Undo();
    EXPECT_EQ(document->ToPlainText(), pair);
}

TEST_F(Undo, RestoresTheRevisionOfALine)
{
    load("a|\nb");
    const int loaded = line(0).revision();
    cursor.insertBlock();
    // Splitting at the end of a line leaves its text as it was, so it keeps its revision and the
    // new line gets a higher one.
    EXPECT_EQ(line(0).revision(), loaded);
    EXPECT_GT(line(1).revision(), loaded);

    KTextCursor(line(0)).insertText("x");
    EXPECT_GT(line(0).revision(), loaded);
    undoAll();
    EXPECT_EQ(line(0).revision(), loaded);
}
