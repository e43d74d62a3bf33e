/*
 * Checks a text document through its cursors and line handles: the notification ids that an edit
 * sends and their order, the calls that are refused while a change runs, and what becomes of
 * cursors, line handles, book marks and break points when lines come and go. In the texts given to
 * load(), "|" marks the cursor and "^" the anchor, and shown() writes the cursor back in the same
 * way. announcedBy() runs a lambda and joins the ids heard meanwhile with spaces, so a changed
 * order fails just as a missing id does. The last test needs no document and checks how several
 * conditions are packed into one string and taken apart again.
 */
#include "support/operations.h"
#include "unit/text/document_fixture.h"

#include <map>
#include <set>

using Document = DocumentTest;

TEST_F(Document, AnnouncesAnEditInOrder)
{
    // This test starts without load(), so the cursor has to be bound to the document by hand.
    cursor = KTextCursor(document.get());
    EXPECT_EQ(announcedBy([&] { cursor.insertText("a"); }), "344 333 335 341 340 336 339 331 337");
    // The second letter continues the first one's run: 333, 335 and 336 do not come again, and the
    // node count of 2 below shows that "b" did not add a third fragment.
    EXPECT_EQ(announcedBy([&] { cursor.insertText("b"); }), "344 341 340 339 331 337");
    EXPECT_EQ(document->fragmentMap().nodeCount(), 2);
    EXPECT_EQ(announcedBy([&] { cursor.insertBlock(); }), "341 341 343 335 340 339 331 337 338");
    // Takes back the line break alone. The next undo removes "a" and "b" together, since they were
    // typed as one run, and 333 is heard again as the history runs out of steps, just as it was
    // when the first one was recorded.
    EXPECT_EQ(announcedBy([&] { document->Undo(); }), "341 345 341 334 340 339 331 337 338");
    EXPECT_EQ(announcedBy([&] { document->Undo(); }), "344 341 333 340 336 339 331 337");

    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Two calls, but one pair of ids: merging bold into a format that is already bold changes
    // nothing, so it must stay silent.
    EXPECT_EQ(announcedBy([&] { cursor.setCharFormat(bold), cursor.mergeCharFormat(bold); }), "341 331");
}

TEST_F(Document, SetPlainTextKeepsEveryLineBreakAndNoHistory)
{
    // Gives the document an undo step and a book mark, so that the checks after SetPlainText()
    // have something that could wrongly survive.
    load("old|");
    cursor.insertText("er");
    line(0).setBookMarkStatus(BookMarkStatus::Set);

    // "\r\n" counts as one line break and a lone "\r" as another, so the text becomes "a\nb\n"
    // with an empty last line.
    document->SetPlainText("a\r\nb\r");
    EXPECT_EQ(shown(), "a\nb\n|");
    EXPECT_FALSE(document->IsUndoAvailable());
    EXPECT_TRUE(document->GetBookMarks().empty());

    // Feeding the document its own text must change nothing: the trailing line break is neither
    // dropped nor doubled on the way out and in.
    document->SetPlainText(document->ToPlainText());
    EXPECT_EQ(shown(), "a\nb\n|");
}

TEST_F(Document, AnEarlyRangeDoesNotSwallowTheChange)
{
    load("a|");
    const QString ids = announcedBy([&] {
        // The block closes at the end of the lambda, so whatever is held back until then is still
        // heard by announcedBy().
        const EditBlock block(cursor);
        cursor.insertText("b");
        // Marks a range after the insertion, within the same block. The ids of the insertion must
        // still come, once, when the block closes.
        cursor.markContentsDirty(1);
    });
    EXPECT_EQ(ids, "344 333 341 340 335 336 339 331 337");
    EXPECT_EQ(shown(), "ab|");
}

// From the first step of a change to its last announcement, a receiver reads the document, but every
// operation that would change it is refused: for every change, every notification that it sends, and every
// such operation that the public headers declare. Once the change has returned, they are taken.
TEST_F(Document, RefusesEditsWhileAChangeIsUnderWay)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Each change runs on the state that prepare() leaves: text in three lines, the last one empty
    // with the cursor in it, one or more steps to undo and one to redo. That is why the backspace
    // joins two lines and why the redo has something to do.
    const struct
    {
        const char* change;
        std::function<void()> run;
    } changes[] = {
        {"typing", [&] { cursor.insertText("x"); }},
        {"a paste", [&] { cursor.insertText("y\r\nz"); }},
        {"a line break", [&] { cursor.insertBlock(); }},
        {"a backspace that joins lines", [&] { cursor.deletePreviousChar(); }},
        {"a removal across lines",
         [&] {
             // Selects from the cursor in the last line back to position 1 in the first, so the
             // removal spans two line breaks.
             cursor.setPosition(1, MoveMode::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"an undo", [&] { document->Undo(); }},
        {"a redo", [&] { document->Redo(); }},
        {"an edit block",
         [&] {
             const EditBlock block(cursor);
             cursor.insertText("a");
             cursor.insertBlock();
         }},
        {"a new text", [&] { document->SetPlainText("a\nb"); }},
        {"a range marked dirty", [&] { cursor.markContentsDirty(2); }},
        {"a new format", [&] { cursor.setCharFormat(bold); }},
        {"a new text option", [&] { document->SetDefaultTextOption(QTextOption(Qt::AlignRight)); }},
        {"undo switched off", [&] { document->SetUndoRedoEnabled(false); }},
    };
    // Each operation that changes the document, by the name that its header gives it. It is refused when it
    // changes nothing and announces nothing.
    const auto whole = [&] {
        // Built anew at each call, because prepare() replaces the document and a cursor made
        // earlier would belong to the old one.
        KTextCursor all(document.get(), 0);
        all.setPosition(document->CharacterCount() - 1, MoveMode::KeepAnchor);
        return all;
    };
    QFont serif("Serif");
    // The keys must be spelled as in the headers, because they are compared with the declared
    // names below. Undo and Redo answer a refusal with (-1, -1) and the document's setters with
    // E_ACCESSDENIED. For the cursor's operations, whose answers are not looked at here, the
    // refusal shows in the unchanged state.
    const std::map<QString, std::function<void()>> refused = {
        {"insertText", [&] { KTextCursor(document.get(), 0).insertText("never"); }},
        {"insertBlock", [&] { KTextCursor(document.get(), 0).insertBlock(); }},
        {"remove", [&] { whole().remove(); }},
        {"removeSelectedText", [&] { whole().removeSelectedText(); }},
        {"deleteChar", [&] { KTextCursor(document.get(), 0).deleteChar(); }},
        {"deletePreviousChar", [&] { KTextCursor(document.get(), 1).deletePreviousChar(); }},
        {"markContentsDirty", [&] { KTextCursor(document.get(), 0).markContentsDirty(2); }},
        {"setCharFormat", [&] { KTextCursor(document.get(), 0).setCharFormat(bold); }},
        {"mergeCharFormat", [&] { KTextCursor(document.get(), 0).mergeCharFormat(bold); }},
        {"Undo", [&] { EXPECT_EQ(document->Undo(), std::pair(-1, -1)); }},
        {"Redo", [&] { EXPECT_EQ(document->Redo(), std::pair(-1, -1)); }},
        {"SetPlainText", [&] { EXPECT_EQ(document->SetPlainText("never"), E_ACCESSDENIED); }},
        {"SetDefaultTextOption",
         [&] { EXPECT_EQ(document->SetDefaultTextOption(QTextOption(Qt::AlignRight)), E_ACCESSDENIED); }},
        {"SetDefaultFont", [&] { EXPECT_EQ(document->SetDefaultFont(serif), E_ACCESSDENIED); }},
        {"SetDefaultCharFormat",
         [&] { EXPECT_EQ(document->SetDefaultCharFormat(bold, FormatChangeMode::Set), E_ACCESSDENIED); }},
        {"SetUndoRedoEnabled", [&] { EXPECT_EQ(document->SetUndoRedoEnabled(false), E_ACCESSDENIED); }},
    };
    // What reads, moves a cursor, searches, folds or opens and closes an edit block.
    const std::set<QString> served = {"GetCodeModule",
                                      "FindBlock",
                                      "FindBlockByNumber",
                                      "BlockFromIndex",
                                      "FirstBlock",
                                      "LastBlock",
                                      "BlockCount",
                                      "CharacterCount",
                                      "IsUndoAvailable",
                                      "IsRedoAvailable",
                                      "DocumentMargin",
                                      "GetEnabledBreakPoints",
                                      "GetDisabledBreakPoints",
                                      "GetBookMarks",
                                      "ToPlainText",
                                      "DefaultTextOption",
                                      "DefaultFont",
                                      "DefaultCharFormat",
                                      "KTextCursor",
                                      "copy",
                                      "toNull",
                                      "isCopyOf",
                                      "isNull",
                                      "document",
                                      "docHandle",
                                      "position",
                                      "anchor",
                                      "selectionStart",
                                      "selectionEnd",
                                      "hasSelection",
                                      "clearSelection",
                                      "selectedText",
                                      "selectedLineCount",
                                      "block",
                                      "blockNumber",
                                      "positionInBlock",
                                      "columnNumber",
                                      "isAtStart",
                                      "isAtEnd",
                                      "isAtBlockStart",
                                      "isAtBlockEnd",
                                      "isAtWordStart",
                                      "isAtWordEnd",
                                      "charFormat",
                                      "verticalMovementX",
                                      "setVerticalMovementX",
                                      "setX",
                                      "setPosition",
                                      "setPositionPrivate",
                                      "movePosition",
                                      "select",
                                      "beginEditBlock",
                                      "endEditBlock",
                                      "adjustPosition",
                                      "getActiveModuleWindow",
                                      "isInsideFoldedBlocks",
                                      "skipFoldedBlocks",
                                      "unfoldBlock",
                                      "adjustBlockDataMap",
                                      "find",
                                      "findRange",
                                      "clearFind",
                                      "setFromFind"};
    // Compared as sets of names, so overloads count once. The comparison works both ways: a newly
    // declared operation fails the test until it is put in one of the two lists, and so does a
    // listed name that the headers no longer declare.
    std::set<QString> declared;
    for (const QStringList& names :
         {OperationsOf("code_document.h", "IKZybCodeDocument"), OperationsOf("text_cursor.h", "KTextCursor")})
        declared.insert(names.begin(), names.end());
    std::set<QString> listed(served);
    for (const auto& [name, operation] : refused)
        listed.insert(name);
    EXPECT_EQ(declared, listed) << "an operation must be refused during a change, or listed as served";

    // With a step to undo and one to redo.
    const auto prepare = [&] {
        // A new document for each run, because some changes alter settings that a new text need
        // not reset, such as the default text option or whether undo is enabled.
        document = nubo::KComObject<KZybCodeDocument>::Create();
        document->Init(nullptr);
        load("one\ntwo|");
        cursor.insertText("!");
        cursor.insertBlock();
        cursor.insertText("three");
        // Takes back "three" and leaves the line break and the "!" as steps to undo.
        document->Undo();
    };
    const auto state = [&] {
        // Chained arg() calls fill the lowest numbered marker that is left, so the texts used in
        // this test must not contain a percent sign followed by a digit: it would be taken for a
        // marker and filled by a later value.
        return QString("%1 %2 %3 %4 %5 %6")
            .arg(document->ToPlainText())
            .arg(document->IsUndoAvailable())
            .arg(document->IsRedoAvailable())
            .arg(document->DefaultTextOption().alignment())
            .arg(document->DefaultCharFormat().fontWeight())
            .arg(document->DefaultFont().family());
    };

    // Gathers the ids over all the changes. The set keeps them sorted and free of duplicates,
    // which the comparison with ElementsAre at the end relies on.
    std::set<int> heard;
    for (const auto& [change, run] : changes) {
        prepare();
        run();
        // The result of the change with nobody interfering, against which each run with a meddler
        // is measured.
        const QString unmeddled = state();
        for (const auto& entry : refused) {
            // A lambda cannot capture a structured binding.
            const std::function<void()>& edit = entry.second;
            SCOPED_TRACE(QString("%1 during %2").arg(entry.first, change).toStdString());
            prepare();
            bool meddling = false;
            int heardWhileMeddling = 0;
            // Created after prepare(), so it hears the change under test and not the edits that
            // set it up. It tries the operation at each notification of the change, not just the
            // first, so a gap in the refusal anywhere along the way shows up.
            const Sink meddler(*document, [&](zutNotify& notify) {
                heard.insert(static_cast<int>(notify.id));
                if (meddling) {
                    // A notification that arrives while the operation is being tried was caused by
                    // it, and a refused operation must cause none. The flag also keeps the meddler
                    // from calling itself without end if one does get through.
                    ++heardWhileMeddling;
                } else {
                    meddling = true;
                    edit();
                    meddling = false;
                }
            });
            run();
            // Equal states mean both that the refused operation left no trace and that the change
            // itself was carried through despite the attempt.
            EXPECT_EQ(state(), unmeddled);
            EXPECT_EQ(heardWhileMeddling, 0);
        }
        // Uses the document of the last run, whose meddler is gone by now. The insertion must
        // succeed, so the refusal may not outlast the change.
        KTextCursor(document.get(), 0).insertText("then");
        EXPECT_TRUE(document->ToPlainText().startsWith("then")) << change;
    }
    // Every notification of the document's own.
    EXPECT_THAT(heard, testing::ElementsAre(331, 333, 334, 335, 336, 337, 338, 339, 340, 341, 343, 344, 345));
}

TEST_F(Document, ReceiversMayDestroyCursorsAndTheDocument)
{
    // Two moments within one edit: when a line is removed and when cursor moves are announced. The
    // selection covers "a" and its line break, so replacing it does remove a line.
    for (const NotifyId moment : {NotifyId::CodeDocBlockRemoved, NotifyId::CodeDocCursorPositionChanged}) {
        load("a\nb");
        auto editing = std::make_unique<KTextCursor>(document.get(), 0);
        auto other = std::make_unique<KTextCursor>(document.get(), 3);
        editing->setPosition(2, MoveMode::KeepAnchor);
        const Sink destroyer(*document, [&](zutNotify& notify) {
            // The cursor destroyed here is the one whose insertText() is still running, so that
            // method may not touch its own members once the announcements have begun.
            if (notify.id == moment)
                editing.reset(), other.reset();
        });
        editing->insertText("x\ny");
        // Shows that the awaited notification really came; without it the cursor would still exist
        // and the test would prove nothing.
        EXPECT_FALSE(editing);
    }

    std::optional<Sink> releaser;
    // Lets go of the document in the middle of its own change. The sink comes last because
    // resetting it destroys the lambda that is running, after which nothing captured may be used.
    releaser.emplace(*document, [&](zutNotify&) { document.reset(), releaser.reset(); });
    cursor.insertText("more\nlines");
    // The fixture's cursor outlives its document and must notice: it turns null and answers -1 as
    // its position.
    EXPECT_TRUE(cursor.isNull());
    EXPECT_EQ(cursor.position(), -1);
}

TEST_F(Document, JoinedLinesKeepTheFirstOnesMarksAndTheSecondOnesState)
{
    load("one|\ntwo");
    KTextBlock second = line(1);
    line(0).setBookMarkStatus(BookMarkStatus::Set);
    second.setUserState(7);
    // Set so that the checks after the undo can tell whether the second line's break point comes
    // back.
    second.setBreakPoint(BreakPointStatus::Disabled, true, "x");
    cursor.deleteChar();
    EXPECT_EQ(line(0).userState(), 7);
    EXPECT_EQ(line(0).bookMarkStatus(), BookMarkStatus::Set);

    // The new line has the old one's index, and nothing else of it.
    document->Undo();
    // A precondition for the checks on the old handle: if the index were not in use again, that
    // handle would be invalid for a simpler reason.
    ASSERT_EQ(line(1).fragmentIndex(), second.fragmentIndex());
    EXPECT_EQ(line(1).userState(), -1);
    EXPECT_TRUE(document->GetDisabledBreakPoints().empty());
    // The handle holds an index that now belongs to another line, so its validity has to rest on
    // more than the index. Otherwise it would speak for the new line, and the call below would put
    // a book mark there.
    EXPECT_FALSE(second.isValid());
    EXPECT_EQ(second.text(), "");
    EXPECT_FALSE(second.setBookMarkStatus(BookMarkStatus::Set));
}

TEST_F(Document, MarksFollowTheirLinesWhenTheLineCountStays)
{
    // Four lines: "a", "b", "c" and one of blanks only. The selection runs from the start of "a"
    // to the start of "b", so it holds a whole line with its break.
    load("^a\n|b\nc\n \t");
    line(0).setBreakPoint(BreakPointStatus::Enabled, true, "gone");
    line(1).setBreakPoint(BreakPointStatus::Enabled, true, "i > 1");
    // A line that holds nothing but blanks takes no break point.
    EXPECT_FALSE(line(3).setBreakPoint(BreakPointStatus::Enabled, false, {}));
    {
        const EditBlock block(cursor);
        cursor.removeSelectedText();
        cursor.movePosition(MoveOperation::End);
        cursor.insertBlock();
    }
    // The break point "gone" went with its line, and the one of "b" is left.
    ASSERT_EQ(document->GetEnabledBreakPoints().size(), 1U);
    EXPECT_EQ(document->GetEnabledBreakPoints().begin()->second.line, 0);

    // With false as the second argument the empty condition is not taken over: the break point
    // moves from enabled to disabled and keeps "i > 1".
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
    // Handles for no line: a default one, numbers past either end, position 5 in a text of four
    // characters, index 0 and an index far too high. They must answer false or -1 instead of
    // reaching into the document, and walking on from them leads to another invalid handle.
    for (const KTextBlock& none : {KTextBlock(), line(2), line(-1), document->FindBlock(5),
                                   document->BlockFromIndex(0), KTextBlock(document.get(), 1 << 20)}) {
        EXPECT_FALSE(none.isValid() || none.next().isValid() || none.contains(0) || none.atSpace(0));
        EXPECT_EQ(none.blockNumber(), -1);
        EXPECT_EQ(none.revision(), -1);
    }
}

TEST_F(Document, FindsCommentSymbolsOutsideClosedStrings)
{
    // Double quotes hide a comment symbol if they are closed on the line. An open quote and single
    // quotes hide nothing, and two slashes with text between them are no symbol.
    const std::pair<const char*, bool> cases[] = {
        {"a; // note", true}, {"/* \"x\"", true}, {"\"http://x\"", false}, {"\"//\" /*", true},
        {"\"open //", true},  {"a / b /", false}, {"'//'", true},
    };
    for (const auto& [text, found] : cases) {
        load(text);
        EXPECT_EQ(line(0).hasCommentSymbol(), found) << text;
    }
}

// A joined condition gives back each of its conditions as it was, whatever they hold; any other text is one
// condition, also one that looks joined but is not exactly.
TEST(JoinedConditions, GiveBackEachConditionWhole)
{
    const QStringList lists[] = {
        {"n == 1", "n == 2"},
        {"const k = 3; n == k", "n == 7 // a comment", "a ||\nb"},
        {"/*either 1,1*/(a\n) || (b\n)", "*/(", "\n) || (", ""},
        {"x", "x"},
    };
    for (const QStringList& list : lists)
        EXPECT_EQ(SplitConditions(JoinConditions(list)), list) << qPrintable(list.join('|'));
    // Near misses: a trailing blank, another operator, a length that does not fit, a single
    // condition, a length that is no number or negative, and a cut-off start. The empty text gives
    // a list with one empty condition, not an empty list.
    for (const QString text :
         {"/*either 1,1*/(a\n) || (b\n) ", "/*either 1,1*/(a\n) && (b\n)", "/*either 2,1*/(a\n) || (b\n)",
          "/*either 1*/(a\n)", "/*either x,1*/(a\n) || (b\n)", "/*either 1,-1*/(a\n) || (b\n)",
          "/*either 1,1", ""})
        EXPECT_EQ(SplitConditions(text), QStringList{text}) << qPrintable(text);
}
