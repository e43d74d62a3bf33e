#include "host_test.h"
#include "support/sink.h"
#include "unit/text/document_model.h"

#include <random>

using KJSLint::JSTokenType;

// The members at the end are initialised in the order of their declaration, each from those before
// it: the text, the module, its document, its window, and the window's regions and cursor. The
// constructor's body comes last and can use them.
class Folding : public HostTest
{
protected:
    static constexpr int kOuter = 0;
    static constexpr int kInner = 2;

    Folding()
    {
        // A region is given by its first line, its last line and the kind of its closing token.
        // Folding hides the lines strictly between the two.
        regions.updateBlock(line(kOuter), line(5), JSTokenType::BraceR);
        regions.updateBlock(line(kInner), line(4), JSTokenType::BracketR);
    }

    KTextBlock line(int number) const { return document.FindBlockByNumber(number); }
    // Works on the region that starts at this line, so one must have been registered there before.
    void fold(int start, bool folded = true) { regions.setBlockFoldedStatus(line(start), folded); }

    // The selection runs to the start of `lastLine`, so removing it takes the lines from
    // `firstLine` up to the one before `lastLine`, and leaves `lastLine` itself.
    void select(int firstLine, int lastLine)
    {
        cursor.setPosition(line(firstLine).position());
        cursor.setPosition(line(lastLine).position(), MoveMode::KeepAnchor);
    }

    // The numbers of the lines that a window shows. Its count of them must agree.
    QString shown(IKZybModuleWindow* in = nullptr) const
    {
        in = in ? in : window;
        // One digit stands for one line, so the text reads well, and its size equals the number of
        // lines, for documents of up to ten lines.
        QString numbers;
        for (int number = 0; number < document.BlockCount(); ++number) {
            if (line(number).isVisible(in))
                numbers += QString::number(number);
        }
        // This check makes a bare call of shown() worthwhile, and some tests below call it for
        // nothing else.
        EXPECT_EQ(in->GetVisibleLineCount(), numbers.size());
        return numbers;
    }

    // The lines are numbered 0 to 6, and the last one lies outside both regions. The indentation
    // matters, since the guides and text positions expected below follow from it.
    const QString code = "function f() {\n"
                         "  g(`${1}`);\n"
                         "  a = [\n"
                         "    1,\n"
                         "  ];\n"
                         "}\n"
                         "f();";
    IKJSModuleCode& module = codeModule(open(code));
    IKZybCodeDocument& document = *module.GetDocument();
    IKZybModuleWindow* const window = module.GetWindow();
    KFoldableBlocks& regions = *window->GetFoldableBlocks();
    KTextCursor& cursor = *window->GetCursor();
};

TEST_F(Folding, NestsAndBelongsToOneWindow)
{
    IKZybModuleWindow* const other = module.GetWindows()->CreateWindow(true);
    std::vector<NotifyId> heard;
    // Listens on the window, so the order of its notifications for one fold can be checked.
    const Sink editor(*window, [&](zutNotify& notify) { heard.push_back(notify.id); });

    fold(kInner);
    EXPECT_THAT(heard, testing::ElementsAre(NotifyId::CodeDocFoldChanged, NotifyId::CodeDocMarkersChanged));
    fold(kOuter);
    EXPECT_EQ(shown(), "056");
    EXPECT_EQ(shown(other), "0123456");
    fold(kOuter, false);
    EXPECT_EQ(shown(), "012456");

    // A later window with the same id does not inherit the folds.
    const int id = other->GetId();
    line(1).setFolded(other, true);
    other->Close();
    IKZybModuleWindow* const later = module.GetWindows()->CreateWindow(true);
    ASSERT_EQ(later->GetId(), id);
    EXPECT_EQ(shown(later), "0123456");
}

TEST_F(Folding, FindsRegionsAndTheirGuides)
{
    // A region is looked up by the fragment index of its first line, not by the line's number.
    KFoldableBlock* const outer = regions.find(line(kOuter).fragmentIndex());
    KFoldableBlock* const inner = regions.find(line(kInner).fragmentIndex());
    using enum BlockFoldedPosition;
    const struct
    {
        KFoldableBlock* region;
        BlockFoldedPosition position;
        KFoldableBlocks::Guides guides;
    } lines[] = {
        {outer, Outside, {}},
        {outer, Inside, {{0, false}}},
        {inner, Outside, {{0, false}}},
        {inner, Inside, {{0, false}, {2, false}}},
        {inner, OnEndLine, {{0, false}, {2, true}}},
        {outer, OnEndLine, {{0, true}}},
        {nullptr, Outside, {}},
    };
    for (int number = 0; const auto& [region, position, guides] : lines) {
        SCOPED_TRACE(number);
        EXPECT_EQ(regions.getFoldableBlock(line(number)), region);
        EXPECT_EQ(regions.getBlockFoldedPosition(line(number)), position);
        // The number moves on in the last use of the round, because the two checks before it need
        // the same line.
        EXPECT_EQ(regions.getDashedLineOffsetList(line(number++)), guides);
    }

    regions.invalidate(line(kInner).fragmentIndex());
    EXPECT_EQ(regions.getFoldableBlock(line(3)), nullptr);
    regions.updateBlock(line(1), line(3), JSTokenType::BraceR);
    EXPECT_EQ(regions.find(line(1).fragmentIndex()), inner);
}

TEST_F(Folding, CollapsesARegionIntoItsFirstLine)
{
    fold(kInner);
    KFoldableBlock& region = *regions.find(line(kInner).fragmentIndex());
    // The collapsed text is the first line, of 7 characters, followed by three dots, so the format
    // range starts at 7 and has length 3.
    EXPECT_EQ(region.getTextLayout(document.DefaultFont())->text(), "  a = [...");
    EXPECT_EQ(region.getFormatRange().start, 7);
    EXPECT_EQ(region.getFormatRange().length, 3);
    // A position in the hidden text maps to where the dots begin. The last line is not hidden, so
    // its position gives -1. In the other direction, a position within the dots leads to the start
    // of the last line.
    EXPECT_EQ(regions.absPos2RelPos(line(kInner), line(3).position() + 2), 7);
    EXPECT_EQ(regions.absPos2RelPos(line(kInner), line(4).position()), -1);
    EXPECT_EQ(regions.relPos2AbsPos(line(kInner), 8), line(4).position());

    // The copy must own its regions: clearing the original may not take away the region or the
    // layout that the copy hands out.
    const KFoldableBlocks copy = regions;
    regions.clear();
    KFoldableBlock& twin = *copy.find(line(kInner).fragmentIndex());
    EXPECT_EQ(twin.getTextLayout(document.DefaultFont())->text(), "  a = [...");
}

TEST_F(Folding, MovesSkipAFoldAndDeleteRemovesIt)
{
    fold(kOuter);
    cursor.setPosition(3);
    cursor.movePosition(MoveOperation::Down);
    EXPECT_EQ(cursor.position(), line(5).position());
    cursor.movePosition(MoveOperation::Up);
    EXPECT_EQ(cursor.position(), line(1).position() - 1);

    cursor.deleteChar();
    EXPECT_EQ(document.ToPlainText(), "function f() {}\nf();");
    EXPECT_EQ(shown(), "01");
    // With the cursor that the window had.
    EXPECT_EQ(document.Undo(), std::pair(code.indexOf('\n'), code.indexOf("}\nf")));
    EXPECT_EQ(document.ToPlainText(), code);
}

TEST_F(Folding, TypingAtEitherEdgeOpensThatRegionOnly)
{
    fold(kInner);
    for (const int edge : {kOuter, 5}) {
        fold(kOuter);
        KTextCursor(line(edge)).insertText(" ");
        KTextCursor(line(edge)).insertText(" ");
        EXPECT_EQ(shown(), "012456") << edge;
    }
}

TEST_F(Folding, NoLineStaysHiddenWithoutItsRegion)
{
    // The edits happen in the first window, and the folds are in another.
    IKZybModuleWindow* const other = module.GetWindows()->CreateWindow(true);
    const struct
    {
        int firstRemoved, firstKept;
        const char* shown;
    } cases[] = {{0, 2, "01234"}, {4, 6, "01234"}, {1, 3, "034"}, {0, 6, "0"}};
    for (const auto& [firstRemoved, firstKept, expected] : cases) {
        document.SetPlainText(code);
        ASSERT_EQ(shown(other), "0123456");
        // Regions are kept per window, so this window needs its own, although the text is the
        // same.
        other->GetFoldableBlocks()->updateBlock(line(kOuter), line(5), JSTokenType::BraceR);
        other->GetFoldableBlocks()->setBlockFoldedStatus(line(kOuter), true);

        select(firstRemoved, firstKept);
        cursor.removeSelectedText();
        EXPECT_EQ(shown(other), expected) << firstRemoved << " to " << firstKept;
    }
}

TEST_F(Folding, ARegionDoesNotPassToALineWithTheSameIndex)
{
    const int index = line(kInner).fragmentIndex();
    // A copy of the region, taken while it was valid. Folding through it later must not hide
    // anything.
    KFoldableBlock kept = *regions.find(index);
    select(kInner, kInner + 1);
    cursor.removeSelectedText();
    cursor.insertBlock();

    // Makes sure that the index is in use again. Otherwise the check after it would prove nothing.
    ASSERT_TRUE(document.BlockFromIndex(index).isValid());
    EXPECT_EQ(regions.find(index), nullptr);
    kept.setFolded(window, true);
    EXPECT_EQ(shown(), "0123456");
}

// However a fold went away, a later one still opens when its edge is typed at.
TEST_F(Folding, TypingOpensAFoldAfterOthersWentAway)
{
    // A fold is opened through its region, cleared on the hidden line itself, lost together with
    // that line, or lost with the whole text.
    const std::function<void()> goings[] = {
        [&] { fold(kInner, false); },
        [&] { line(kInner + 1).unFolded(window); },
        [&] {
            select(kInner + 1, kInner + 2);
            cursor.removeSelectedText();
        },
        [&] { document.SetPlainText(code); },
    };
    for (int going = 0; going < std::ssize(goings); ++going) {
        document.SetPlainText(code);
        // The same fold, in a window that goes.
        IKZybModuleWindow* const other = module.GetWindows()->CreateWindow(true);
        // This window closes with its fold still set, so that a fold which ends with its window is
        // part of each round too.
        other->GetFoldableBlocks()->updateBlock(line(kInner), line(4), JSTokenType::BracketR);
        other->GetFoldableBlocks()->setBlockFoldedStatus(line(kInner), true);
        other->Close();
        regions.updateBlock(line(kInner), line(4), JSTokenType::BracketR);
        fold(kInner);
        goings[going]();

        // It hides one line, so that a count of folds that fell short would miss it.
        regions.updateBlock(line(kOuter), line(2), JSTokenType::BraceR);
        fold(kOuter);
        KTextCursor(line(kOuter)).insertText(" ");
        EXPECT_EQ(shown().size(), document.BlockCount()) << going;
    }
}

// Both regions are folded. An edit that touches a hidden line, from any cursor, shows it.
TEST_F(Folding, AnEditShowsTheHiddenLinesThatItTouches)
{
    // Types at column 2, inside the line, and not at its edge.
    const auto typeAt = [&](KTextCursor& at, int number) {
        at.setPosition(line(number).position() + 2);
        at.insertText("x");
    };
    const struct
    {
        const char* edit;
        std::function<void()> run;
        const char* shown;
    } cases[] = {
        {"typing", [&] { typeAt(cursor, 1); }, "012456"},
        {"typing in both", [&] { typeAt(cursor, kInner + 1); }, "0123456"},
        {"another cursor",
         [&] {
             KTextCursor other(&document, 0);
             typeAt(other, kInner + 1);
         },
         "0123456"},
        {"a line break",
         [&] {
             cursor.setPosition(line(1).position() + 2);
             cursor.insertBlock();
         },
         "0123567"},
        {"a removal across lines",
         [&] {
             select(1, kInner);
             cursor.removeSelectedText();
         },
         "01345"},
        {"a backspace",
         [&] {
             cursor.setPosition(line(kInner + 1).position() + 2);
             cursor.deletePreviousChar();
         },
         "0123456"},
    };
    for (const auto& [edit, run, expected] : cases) {
        document.SetPlainText(code);
        // Set up again for each case, since the case before has changed the text and opened folds.
        regions.updateBlock(line(kOuter), line(5), JSTokenType::BraceR);
        regions.updateBlock(line(kInner), line(4), JSTokenType::BracketR);
        fold(kInner);
        fold(kOuter);
        ASSERT_EQ(shown(), "056");
        run();
        EXPECT_EQ(shown(), expected) << edit;
    }
}

// Random edits from random places, the hidden ones among them: the line that the cursor ends on shows, and
// the window's count of shown lines agrees with the lines.
TEST_F(Folding, NoEditLeavesTheCursorOnAHiddenLine)
{
    // A fixed seed repeats the same edits from run to run, so a failure with its round number can
    // be found again.
    std::mt19937 random(29);
    const std::function<void()> edits[] = {
        [&] { cursor.insertText("x"); },
        [&] { cursor.insertText("{\n}"); },
        [&] { cursor.insertBlock(); },
        [&] { cursor.deleteChar(); },
        [&] { cursor.deletePreviousChar(); },
        [&] {
            // The count includes the end of the last line, as in Qt's documents, so the last valid
            // position is one less.
            const int other = std::uniform_int_distribution(0, document.CharacterCount() - 1)(random);
            cursor.setPosition(other, MoveMode::KeepAnchor);
            cursor.removeSelectedText();
        },
    };
    for (int round = 0; round < 300; ++round) {
        document.SetPlainText(code);
        regions.updateBlock(line(kOuter), line(5), JSTokenType::BraceR);
        regions.updateBlock(line(kInner), line(4), JSTokenType::BracketR);
        // Each region is folded or not by chance, so the rounds cover both, either one and none.
        for (const int start : {kInner, kOuter}) {
            if (random() % 2)
                fold(start);
        }
        cursor.setPosition(std::uniform_int_distribution(0, document.CharacterCount() - 1)(random));
        const int edit = std::uniform_int_distribution(0, int(std::size(edits)) - 1)(random);
        edits[edit]();
        EXPECT_TRUE(cursor.block().isVisible(window)) << round << ": edit " << edit;
        // Called for its own check that the window's count agrees with the visible lines.
        shown();
    }
}

// Random edits, folds, undo and redo from random places, in the two windows of a module. Every operation
// ends, the fold state stays in order, and no edit leaves a line that it changed hidden where it was made.
TEST_F(Folding, RandomEditsFoldsAndUndoKeepTheFoldsInOrder)
{
    IKZybModuleWindow* const other = module.GetWindows()->CreateWindow(true);
    // Each seed drives 600 steps and then a full pass of undo and redo. The trace names the seed,
    // which is enough to replay a failing sequence alone.
    for (unsigned seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        DocumentModel model([&](int bound) { return static_cast<int>(random() % bound); }, document,
                            {window, other});
        for (int step = 0; step < 600; ++step)
            model.step();
        model.undoAndRedoEverything();
    }
}

// Folds that no region accounts for, as a direct KTextBlock::setFolded() or a region that lost a line leaves
// them. An edit of the hidden line, or an undo there, still ends and shows it.
TEST_F(Folding, EveryEditEndsWhateverWasFolded)
{
    const std::function<void()> states[] = {
        // A region with no line between its two, below a line that is folded on its own.
        [&] {
            regions.updateBlock(line(kInner), line(kInner + 1), JSTokenType::BracketR);
            line(kInner + 1).setFolded(window, true);
        },
        // The same, folded twice over.
        [&] {
            line(kInner + 1).setFolded(window, true);
            line(kInner + 1).setFolded(window, true);
        },
        // An inner region whose first line shows, inside an outer one that is folded.
        [&] {
            fold(kInner);
            line(kInner).setFolded(window, false);
        },
    };
    const std::function<void()> edits[] = {
        [&] { cursor.insertText("x"); },
        [&] { cursor.insertBlock(); },
        [&] { cursor.deleteChar(); },
        [&] { cursor.deletePreviousChar(); },
        [&] {
            cursor.setPosition(line(1).position(), MoveMode::KeepAnchor);
            cursor.removeSelectedText();
        },
        [&] {
            // The edit is made first and the fold set after it, so that the undo has to change a
            // line that is hidden by then. The cursor goes back to that line for the visibility
            // check.
            cursor.setPosition(line(kInner + 1).position());
            cursor.insertText("x");
            states[0]();
            document.Undo();
            cursor.setPosition(line(kInner + 1).position());
        },
    };
    // Guards against an edit that never returns, for instance one that keeps opening a region
    // while the line stays hidden. It is armed around the edit alone.
    Watchdog watchdog;
    for (int state = 0; state < std::ssize(states); ++state) {
        for (int edit = 0; edit < std::ssize(edits); ++edit) {
            document.SetPlainText(code);
            regions.updateBlock(line(kOuter), line(5), JSTokenType::BraceR);
            states[state]();
            cursor.setPosition(line(kInner + 1).position() + 2);
            watchdog.begin("an edit of a hidden line");
            edits[edit]();
            watchdog.end();
            EXPECT_TRUE(cursor.block().isVisible(window)) << state << ", " << edit;
            shown();
        }
    }
}

// Both regions are folded after an edit, and again after its undo: the undo, and then the redo, show the
// lines that they change.
TEST_F(Folding, UndoAndRedoShowWhatTheyChange)
{
    const auto at = [&](int number, int column) { return line(number).position() + column; };
    const struct
    {
        const char* edit;
        std::function<void()> run;
        const char* undone;
        const char* redone;
    } cases[] = {
        {"typing in both", [&] { KTextCursor(&document, at(kInner + 1, 2)).insertText("x"); }, "0123456",
         "0123456"},
        {"typing in the outer one", [&] { KTextCursor(&document, at(1, 2)).insertText("x"); }, "012456",
         "012456"},
        {"a line break", [&] { KTextCursor(&document, at(kInner + 1, 2)).insertBlock(); }, "0123456",
         "01234567"},
        {"a removed line",
         [&] {
             KTextCursor range(&document, at(kInner + 1, 0));
             range.setPosition(at(kInner + 2, 0), MoveMode::KeepAnchor);
             range.removeSelectedText();
         },
         "0123456", "012345"},
    };
    // Finds a line by its beginning, because an edit may have moved it. Without a match the result
    // is the number of lines, which is no valid line.
    const auto numberOf = [&](const QString& start) {
        int number = 0;
        while (number < document.BlockCount() && !line(number).text().startsWith(start))
            ++number;
        return number;
    };
    // Clears the folds from the lines as well as the regions, so that nothing left by the previous
    // step counts twice. The first lines stay at 0 and 2 in these cases, but the last ones move:
    // after the line break they are 6 and 5, and after the removal 4 and 3.
    const auto foldBoth = [&] {
        for (int number = 0; number < document.BlockCount(); ++number)
            line(number).unFolded(window);
        regions.clear();
        regions.updateBlock(line(kOuter), line(numberOf("}")), JSTokenType::BraceR);
        regions.updateBlock(line(kInner), line(numberOf("  ]")), JSTokenType::BracketR);
        fold(kInner);
        fold(kOuter);
    };
    for (const auto& [edit, run, undone, redone] : cases) {
        document.SetPlainText(code);
        run();
        foldBoth();
        document.Undo();
        EXPECT_EQ(shown(), undone) << edit;
        // The undo has opened folds, so they are closed again; otherwise the redo would have
        // nothing hidden to show.
        foldBoth();
        document.Redo();
        EXPECT_EQ(shown(), redone) << edit;
    }
}
