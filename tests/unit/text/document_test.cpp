#include "unit/text/document_fixture.h"

using Document = DocumentTest;

TEST_F(Document, AnnouncesAnEditInOrder)
{
    cursor = KTextCursor(document.get());
    EXPECT_EQ(announcedBy([&] { cursor.insertText("a"); }), "344 333 335 341 340 336 339 331 337");
    EXPECT_EQ(announcedBy([&] { cursor.insertText("b"); }), "344 341 340 339 331 337");
    EXPECT_EQ(document->fragmentMap().nodeCount(), 2);
    EXPECT_EQ(announcedBy([&] { cursor.insertBlock(); }), "341 341 343 335 340 339 331 337 338");
    EXPECT_EQ(announcedBy([&] { document->Undo(); }), "341 345 341 334 340 339 331 337 338");
    EXPECT_EQ(announcedBy([&] { document->Undo(); }), "344 341 333 340 336 339 331 337");

    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    EXPECT_EQ(announcedBy([&] { cursor.setCharFormat(bold), cursor.mergeCharFormat(bold); }), "341 331");
}

TEST_F(Document, SetPlainTextKeepsEveryLineBreakAndNoHistory)
{
    load("old|");
    cursor.insertText("er");
    line(0).setBookMarkStatus(BookMarkStatus::Set);

    document->SetPlainText("a\r\nb\r");
    EXPECT_EQ(shown(), "a\nb\n|");
    EXPECT_FALSE(document->IsUndoAvailable());
    EXPECT_TRUE(document->GetBookMarks().empty());

    document->SetPlainText(document->ToPlainText());
    EXPECT_EQ(shown(), "a\nb\n|");
}

TEST_F(Document, AnEarlyRangeDoesNotSwallowTheChange)
{
    load("a|");
    const QString ids = announcedBy([&] {
        const EditBlock block(cursor);
        cursor.insertText("b");
        cursor.markContentsDirty(1);
    });
    EXPECT_EQ(ids, "344 333 341 340 335 336 339 331 337");
    EXPECT_EQ(shown(), "ab|");
}

TEST_F(Document, RefusesEditsInTheMiddleOfOneButNotAfterIt)
{
    load("^one\ntwo|!");
    const Sink meddler(*document, [&](zutNotify& notify) {
        if (notify.id == NotifyId::CodeDocBlockRemoved) {
            KTextCursor(document.get()).insertText("never");
            EXPECT_EQ(document->Undo(), std::pair(-1, -1));
            EXPECT_TRUE(FAILED(document->SetPlainText({})));
        } else if (notify.id == NotifyId::CodeDocChanged && document->ToPlainText() == "!") {
            KTextCursor(document.get()).insertText("then");
        }
    });
    cursor.removeSelectedText();
    EXPECT_EQ(shown(), "then|!");
}

TEST_F(Document, ReceiversMayDestroyCursorsAndTheDocument)
{
    for (const NotifyId moment : {NotifyId::CodeDocBlockRemoved, NotifyId::CodeDocCursorPositionChanged}) {
        load("a\nb");
        auto editing = std::make_unique<KTextCursor>(document.get(), 0);
        auto other = std::make_unique<KTextCursor>(document.get(), 3);
        editing->setPosition(2, MoveMode::KeepAnchor);
        const Sink destroyer(*document, [&](zutNotify& notify) {
            if (notify.id == moment)
                editing.reset(), other.reset();
        });
        editing->insertText("x\ny");
        EXPECT_FALSE(editing);
    }

    std::optional<Sink> releaser;
    releaser.emplace(*document, [&](zutNotify&) { document.reset(), releaser.reset(); });
    cursor.insertText("more\nlines");
    EXPECT_TRUE(cursor.isNull());
    EXPECT_EQ(cursor.position(), -1);
}

TEST_F(Document, JoinedLinesKeepTheFirstOnesMarksAndTheSecondOnesState)
{
    load("one|\ntwo");
    KTextBlock second = line(1);
    line(0).setBookMarkStatus(BookMarkStatus::Set);
    second.setUserState(7);
    second.setBreakPoint(BreakPointStatus::Disabled, true, "x");
    cursor.deleteChar();
    EXPECT_EQ(line(0).userState(), 7);
    EXPECT_EQ(line(0).bookMarkStatus(), BookMarkStatus::Set);

    // The new line has the old one's index, and nothing else of it.
    document->Undo();
    ASSERT_EQ(line(1).fragmentIndex(), second.fragmentIndex());
    EXPECT_EQ(line(1).userState(), -1);
    EXPECT_TRUE(document->GetDisabledBreakPoints().empty());
    EXPECT_FALSE(second.isValid());
    EXPECT_EQ(second.text(), "");
    EXPECT_FALSE(second.setBookMarkStatus(BookMarkStatus::Set));
}

TEST_F(Document, MarksFollowTheirLinesWhenTheLineCountStays)
{
    load("^a\n|b\nc\n \t");
    line(0).setBreakPoint(BreakPointStatus::Enabled, true, "gone");
    line(1).setBreakPoint(BreakPointStatus::Enabled, true, "i > 1");
    EXPECT_FALSE(line(3).setBreakPoint(BreakPointStatus::Enabled, false, {}));
    {
        const EditBlock block(cursor);
        cursor.removeSelectedText();
        cursor.movePosition(MoveOperation::End);
        cursor.insertBlock();
    }
    ASSERT_EQ(document->GetEnabledBreakPoints().size(), 1U);
    EXPECT_EQ(document->GetEnabledBreakPoints().begin()->second.line, 0);

    EXPECT_EQ(announcedBy([&] { line(0).setBreakPoint(BreakPointStatus::Disabled, false, {}); }), "332");
    EXPECT_TRUE(document->GetEnabledBreakPoints().empty());
    EXPECT_EQ(line(0).breakPointCondition(), "i > 1");
}

TEST_F(Document, LineHandlesWalkAndTolerateWhatIsNotThere)
{
    load("a(\nb");
    EXPECT_EQ(line(1).next().previous(), line(1));
    EXPECT_TRUE(line(0).contains(2) && !line(0).contains(3));
    EXPECT_TRUE(line(0).atWordSeparator(1) && !line(0).atWordSeparator(0) && !line(0).atSpace(2));
    for (const KTextBlock& none : {KTextBlock(), line(2), line(-1), document->FindBlock(5),
                                   document->BlockFromIndex(0), KTextBlock(document.get(), 1 << 20)}) {
        EXPECT_FALSE(none.isValid() || none.next().isValid() || none.contains(0) || none.atSpace(0));
        EXPECT_EQ(none.blockNumber(), -1);
        EXPECT_EQ(none.revision(), -1);
    }
}

TEST_F(Document, FindsCommentSymbolsOutsideClosedStrings)
{
    const std::pair<const char*, bool> cases[] = {
        {"a; // note", true}, {"/* \"x\"", true}, {"\"http://x\"", false}, {"\"//\" /*", true},
        {"\"open //", true},  {"a / b /", false}, {"'//'", true},
    };
    for (const auto& [text, found] : cases) {
        load(text);
        EXPECT_EQ(line(0).hasCommentSymbol(), found) << text;
    }
}
