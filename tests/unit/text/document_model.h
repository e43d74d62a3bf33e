/*
 * Each step() picks an operation through the Chooser, applies it to the document by way of a
 * cursor or a window, does the same to a QString and the carets kept with it, and ends in
 * compare(). Notifications arrive through a Sink while the document works; hear() takes from them
 * where undo steps begin, which ranges changed and which lines. What the model can't foretell,
 * such as where a move or an undo leaves a cursor, it adopts from the document. A difference
 * throws std::logic_error, while a hang is ended by the Watchdog.
 */
#pragma once

// Drives a code document and a plain string through the same operations, and compares them after each. The
// random tests and the fuzzer differ only in where the choices come from, and in whether the document has
// windows to fold in.

#include "support/sink.h"

#include <zodar/folding.h>
#include <zodar/text_cursor.h>
#include <zodar/window.h>

#include <QStringList>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

// Ends the process when one operation runs for longer than any could: a loop that never returns fails as a
// hang, not as a time-out of the whole run.
class Watchdog
{
public:
    static constexpr auto kLongest = std::chrono::seconds(20);

    // The thread starts while the members are being built, and reads them at once. That works
    // because m_thread is declared last.
    Watchdog()
        : m_thread([this] {
              std::unique_lock lock(m_mutex);
              while (!m_done) {
                  const auto started = m_started.load();
                  // A default start means that no operation runs. The check is repeated about
                  // every 200 milliseconds, so a hanging operation is stopped shortly after its
                  // twenty seconds.
                  if (started != Clock::time_point() && Clock::now() - started > kLongest) {
                      std::fprintf(stderr, "An operation did not end: %s\n", m_operation.load());
                      std::abort();
                  }
                  m_wake.wait_for(lock, std::chrono::milliseconds(200));
              }
          })
    {}
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog()
    {
        {
            // Set under the lock, the flag can't change between the thread's test of it and its
            // wait, which would lose the wake-up and cost another 200 milliseconds.
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    // `operation` is a literal.
    void begin(const char* operation)
    {
        // The name goes first, so a thread that sees the new start also sees the name belonging to
        // it.
        m_operation = operation;
        m_started = Clock::now();
    }
    void end() { m_started = Clock::time_point(); }

private:
    using Clock = std::chrono::steady_clock;

    std::atomic<Clock::time_point> m_started{};
    std::atomic<const char*> m_operation{""};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

// The document and the windows are only referred to, so they must outlive the model.
class DocumentModel
{
public:
    // Answers a number below its argument.
    using Chooser = std::function<int(int)>;

    // The windows are those of the document's module; the first is its current one, in which edits unfold.
    DocumentModel(Chooser choose, IKZybCodeDocument& document, std::vector<IKZybModuleWindow*> windows = {})
        : m_choose(std::move(choose)), m_document(document)
    {
        for (IKZybModuleWindow* window : windows)
            m_windows.push_back({window});
        // The current window's cursor edits too.
        if (!m_windows.empty())
            m_carets[0].cursor = windows.front()->GetCursor();
        // Loading comes before the sink, as hear() needs the history and the announced text that
        // load() sets up.
        load(someText());
        m_sink.emplace(m_document, [this](zutNotify& notify) { hear(notify); });
    }

    // These two throw a std::logic_error at a difference.
    void step()
    {
        Caret& caret = m_carets[m_choose(m_carets.size())];
        // Listed in the order of kOperationNames, whose length fixes the size of this array. The
        // first four edit at a caret and the last four need windows; the choice below relies on
        // both.
        const std::array<std::function<void()>, kOperationNames.size()> operations{
            [&] { insert(caret, someText()); },
            [&] { insert(caret, QStringLiteral("x")); },
            [&] { backspace(caret); },
            [&] { deleteForwards(caret); },
            [&] { place(caret, MoveMode::MoveAnchor); },
            [&] { place(caret, MoveMode::KeepAnchor); },
            [&] { move(caret); },
            [&] { toggleEditBlock(); },
            [&] { travel(true); },
            [&] { travel(false); },
            [&] { caret.cursor->block().setBookMarkStatus(BookMarkStatus::Set); },
            [&] { m_choose(kRarely) == 0 ? load(someText()) : find(); },
            [&] { addRegion(); },
            [&] { toggleFold(); },
            [&] { toggleFold(); },
            [&] { dropRegions(); },
        };
        const int operation = m_choose(m_windows.empty() ? operations.size() - 4 : operations.size());
        // Only for insertions and deletions at a caret does compareFolds() ask that the cursor
        // ends on a line that shows.
        m_editing = operation < 4 ? &caret : nullptr;
        m_changedLines.clear();
        m_watchdog.begin(kOperationNames[operation]);
        operations[operation]();
        m_watchdog.end();
        compare();
    }

    void undoAndRedoEverything()
    {
        m_watchdog.begin("undo and redo everything");
        m_changedLines.clear();
        m_editBlock.reset();
        while (m_document.IsRedoAvailable())
            travel(false);
        const QString last = m_text;
        while (m_document.IsUndoAvailable())
            travel(true);
        require(m_text == m_history.front(), "undoing everything restores the first text");
        while (m_document.IsRedoAvailable())
            travel(false);
        require(m_text == last, "redoing everything restores the last text");
        m_watchdog.end();
        m_editing = nullptr;
        compare();
    }

private:
    static constexpr int kRarely = 24;
    static constexpr std::array kOperationNames{
        "insert",     "type",           "backspace",      "delete",      "place",    "select",
        "move",       "edit block",     "undo",           "redo",        "bookmark", "find or reload",
        "add region", "fold or unfold", "fold or unfold", "drop regions"};

    // One cursor and where the model expects it. `cursor` points into the Caret itself unless a
    // window's cursor takes its place, so a Caret must not be copied or moved.
    struct Caret
    {
        KTextCursor own;
        KTextCursor* cursor = &own;
        int position = 0;
        int anchor = 0;

        void adoptCursor() { position = cursor->position(), anchor = cursor->anchor(); }
    };

    struct Window
    {
        IKZybModuleWindow* window;
        std::vector<KTextBlock> starts; // of the regions registered
        // A region went while it was folded, as a careless editor may let it. Its lines stay hidden until an
        // edit shows them.
        bool mayHideAlone = false;

        KFoldableBlocks& regions() const { return *window->GetFoldableBlocks(); }
    };

    static void require(bool holds, const char* rule)
    {
        if (!holds)
            throw std::logic_error(rule);
    }

    // The pairs go first: done the other way round, "\r\n" would become two breaks.
    static QString withPlainBreaks(QString text) { return text.replace("\r\n", "\n").replace('\r', '\n'); }

    QString someText()
    {
        // Some pieces join into something new: "\r" before "\n" makes one break, and the two
        // surrogate halves make one character, while either half alone stays unpaired.
        constexpr std::array kPieces{u"a",  u"bc ", u"\n",         u"\n\n",   u"\r\n",  u"\r",
                                     u"{;", u"\t",  u"\U0001F600", u"\xD83D", u"\xDE00"};
        QString text;
        for (int count = m_choose(8); count > 0; --count)
            text += QStringView(kPieces[m_choose(kPieces.size())]).toString();
        return text;
    }

    KTextBlock line(int number) const { return m_document.FindBlockByNumber(number); }

    void load(const QString& text)
    {
        m_editBlock.reset();
        for (Caret& caret : m_carets) {
            if (caret.cursor->isNull())
                *caret.cursor = KTextCursor(&m_document);
        }
        // The sink hears this call as well, except for the first load. What hear() notes down
        // meanwhile is overwritten below, so the history starts with this one text and no step to
        // undo.
        m_document.SetPlainText(text);
        m_text = withPlainBreaks(text);
        for (Caret& caret : m_carets)
            caret.position = caret.anchor = m_text.size();
        m_history = QStringList{m_text};
        m_step = 0;
        // The announced text has one break more than m_text, for the end of the last line, which a
        // range may take in as well.
        m_announced = m_text + '\n';
        for (Window& window : m_windows)
            window.starts.clear(), window.mayHideAlone = false;
    }

    void replace(int start, int end, const QString& text)
    {
        m_text.replace(start, end - start, text);
        for (Caret& caret : m_carets) {
            for (int* place : {&caret.position, &caret.anchor}) {
                // A place inside or at the start of what goes ends up behind the new text. With 2
                // to 5 replaced by four characters, 7 becomes max(2, 7 - 3) + 4 = 8, and 3 becomes
                // 2 + 4 = 6. Places before the start stay.
                if (*place >= start)
                    *place = std::max(start, *place - (end - start)) + text.size();
            }
        }
        // The document tells where an undo step begins; the model knows the text at its end.
        m_history = m_history.mid(0, m_step + 1);
        // Outside an edit block the last entry becomes the new text, since hear() could append
        // only the old one. Inside a block it remains the text that undoing the block returns to.
        if (!m_editBlock)
            m_history.last() = m_text;
    }

    void replaceSelection(const Caret& caret, const QString& text)
    {
        const auto [start, end] = std::minmax({caret.position, caret.anchor});
        // Replacing nothing by nothing must not reach replace(), which would cut off the steps to
        // redo.
        if (start != end || !text.isEmpty())
            replace(start, end, text);
    }

    void insert(Caret& caret, const QString& text)
    {
        // The document goes first: hear() then still finds the old text in m_text, and the caret
        // still has its old places for the replacement.
        caret.cursor->insertText(text);
        replaceSelection(caret, withPlainBreaks(text));
    }

    bool isPairAt(int position) const
    {
        // The bounds let callers ask about positions outside the text, such as -1 for a backspace
        // at position 1.
        return position >= 0 && position + 1 < m_text.size() && m_text[position].isHighSurrogate()
               && m_text[position + 1].isLowSurrogate();
    }

    // A deletion next to a folded region takes all of it, as the model cannot know; the cursor tells.
    bool deletesFold(const Caret& caret) const
    {
        return !m_windows.empty() && caret.anchor == caret.position
               && caret.cursor->block().isVisible(current());
    }

    void backspace(Caret& caret)
    {
        // The character before the caret lies on a hidden line only if the caret starts its line,
        // right below a fold.
        const bool whole = deletesFold(caret) && caret.position > 0
                           && !m_document.FindBlock(caret.position - 1).isVisible(current());
        // The deletion then reaches up to the end of the nearest line that shows. If that line is
        // at 0 with length 4, break included, the anchor becomes 0 + 4 - 1 = 3. This is worked out
        // before the cursor deletes, as the lines are gone afterwards.
        KTextBlock above = m_document.FindBlock(caret.position - 1);
        while (whole && above.isValid() && !above.isVisible(current()))
            above = above.previous();
        if (whole && above.isValid())
            caret.anchor = above.position() + above.length() - 1;
        caret.cursor->deletePreviousChar();
        // A surrogate pair goes as one: from position 2, right behind a pair, the anchor becomes
        // 0. At the start of the text it stays 0, and nothing is replaced.
        if (caret.anchor == caret.position)
            caret.anchor = std::max(0, caret.position - (isPairAt(caret.position - 2) ? 2 : 1));
        replaceSelection(caret, {});
    }

    void deleteForwards(Caret& caret)
    {
        const bool whole = deletesFold(caret) && caret.position + 1 < m_document.CharacterCount()
                           && !m_document.FindBlock(caret.position + 1).isVisible(current());
        // Mirrors backspace(): at the end of a line above a fold, the deletion runs to the start
        // of the next line that shows.
        KTextBlock below = m_document.FindBlock(caret.position + 1);
        while (whole && below.isValid() && !below.isVisible(current()))
            below = below.next();
        if (whole && below.isValid())
            caret.anchor = below.position();
        caret.cursor->deleteChar();
        if (caret.anchor == caret.position)
            caret.anchor = std::min(m_text.size(), caret.position + (isPairAt(caret.position) ? 2 : 1));
        replaceSelection(caret, {});
    }

    void place(Caret& caret, MoveMode mode)
    {
        // This reaches one place beyond either end: a text of five characters gives -1 to 6. For
        // those two the document's cursor has to stay put, as the caret does.
        const int position = m_choose(m_text.size() + 3) - 1;
        caret.cursor->setPosition(position, mode);
        if (position < 0 || position > m_text.size())
            return;
        caret.position = position;
        if (mode == MoveMode::MoveAnchor)
            caret.anchor = position;
    }

    // Where a move ends is not modelled, only that it stays in the text.
    void move(Caret& caret)
    {
        const int operations = static_cast<int>(MoveOperation::WordRight) + 1;
        const auto operation = static_cast<MoveOperation>(m_choose(operations));
        caret.cursor->movePosition(operation, static_cast<MoveMode>(m_choose(2)));
        caret.adoptCursor();
    }

    void find()
    {
        const QList<KTextCursor>& results = m_carets[0].cursor->find("bc", false, FindFlag::CaseSensitive);
        // "bc" can't overlap itself, so plain counting gives the number of matches.
        require(results.size() == m_text.count("bc"), "a search finds every match");
        for (const KTextCursor& result : results)
            require(result.selectedText() == "bc", "a result selects its match");
    }

    void toggleEditBlock()
    {
        // Edits made while the block is open count as one undo step. load() and travel() close it
        // themselves.
        if (m_editBlock)
            m_editBlock.reset();
        else
            m_editBlock.emplace(KTextCursor(&m_document));
    }

    void travel(bool back)
    {
        // Closing the block can announce a step, which moves m_step, so it comes before the
        // question whether there is one to travel.
        m_editBlock.reset();
        const bool possible = back ? m_step > 0 : m_step + 1 < m_history.size();
        require(possible == (back ? m_document.IsUndoAvailable() : m_document.IsRedoAvailable()),
                "undo and redo are available while there are steps");
        const int position = (back ? m_document.Undo() : m_document.Redo()).first;
        if (!possible)
            return;

        m_step += back ? -1 : 1;
        m_text = m_history[m_step];
        require(back || (position >= 0 && position <= m_text.size()), "redo answers a place in the text");
        for (Caret& caret : m_carets)
            caret.adoptCursor();
    }

    Window& someWindow() { return m_windows[m_choose(m_windows.size())]; }
    IKZybModuleWindow* current() const { return m_windows.front().window; }

    // A region of the set, or null for a line where none starts.
    static KFoldableBlock* regionAt(const Window& window, const KTextBlock& start)
    {
        // The look-up goes by fragment index alone, so the region found counts only if it starts
        // on this very line.
        KFoldableBlock* const region =
            start.isValid() ? window.regions().find(start.fragmentIndex()) : nullptr;
        return region && region->foldBlockStart() == start ? region : nullptr;
    }

    // As a parser finds them: regions nest or lie apart, and start on lines of their own.
    void addRegion()
    {
        Window& window = someWindow();
        const int count = m_document.BlockCount();
        const int first = m_choose(count);
        // A region ends one to six lines after its first. With ten lines and first = 7 the last is
        // 8 or 9; with first = 9 it becomes 10, outside the document, and no region is made.
        const int last = first + 1 + m_choose(std::max(1, std::min(count - first - 1, 6)));
        if (last >= count || regionAt(window, line(first)))
            return;
        for (const KTextBlock& start : window.starts) {
            if (const KFoldableBlock* const region = regionAt(window, start)) {
                const int otherFirst = start.blockNumber();
                const int otherLast = region->foldBlockEnd().blockNumber();
                // Regions may share a line where one ends and the other starts. Against one from 2
                // to 5, a new one from 4 to 8 is neither apart nor nested and is given up.
                const bool apart = last <= otherFirst || first >= otherLast;
                const bool nested =
                    (otherFirst < first && last <= otherLast) || (first < otherFirst && otherLast <= last);
                if (!apart && !nested)
                    return;
            }
        }
        window.regions().updateBlock(line(first), line(last),
                                     m_choose(2) ? KJSLint::JSTokenType::BraceR
                                                 : KJSLint::JSTokenType::BracketR);
        window.starts.push_back(line(first));
    }

    // As an editor does: a click on a region's first line, which shows, folds or unfolds it.
    void toggleFold()
    {
        Window& window = someWindow();
        if (window.starts.empty())
            return;
        const KTextBlock start = window.starts[m_choose(window.starts.size())];
        if (!regionAt(window, start) || !start.isVisible(window.window))
            return;
        const bool folded = window.regions().getBlockFoldedStatus(start) == BlockFoldedStatus::Folded;
        window.regions().setBlockFoldedStatus(start, !folded);
    }

    // Whether a region folds its lines itself, as its editor sees: its first line shows, and the next not.
    bool isFoldedItself(const Window& window, const KTextBlock& start) const
    {
        return regionAt(window, start) && start.isVisible(window.window)
               && window.regions().getBlockFoldedStatus(start) == BlockFoldedStatus::Folded;
    }

    // An editor that parsed again drops regions, and unfolds them first, nearly always. It sees only those
    // whose first lines show.
    void dropRegions()
    {
        Window& window = someWindow();
        if (window.starts.empty())
            return;
        const bool carelessly = m_choose(kRarely) == 0;
        if (m_choose(4) != 0) {
            const auto start = window.starts.begin() + m_choose(window.starts.size());
            if (!start->isVisible(window.window))
                return;
            // Unfolding has to precede the removal, while the region can still be found.
            // Carelessly, its lines stay hidden with no region of their own, which compareFolds()
            // must then allow.
            if (isFoldedItself(window, *start))
                carelessly ? void(window.mayHideAlone = true)
                           : window.regions().setBlockFoldedStatus(*start, false);
            window.regions().invalidate(start->fragmentIndex());
            window.starts.erase(start);
            return;
        }
        // Unfolding an outer region shows the first lines of those inside it.
        bool unfolded = !carelessly;
        // One round may show starts that the next can unfold, so rounds repeat until one changes
        // nothing. The count caps them at one more than there are starts. When careless, none
        // runs.
        for (std::size_t round = 0; unfolded && round <= window.starts.size(); ++round) {
            unfolded = false;
            for (const KTextBlock& start : window.starts) {
                if (isFoldedItself(window, start)) {
                    window.regions().setBlockFoldedStatus(start, false);
                    unfolded = true;
                }
            }
        }
        window.mayHideAlone = window.mayHideAlone || (carelessly && window.window->GetHiddenLineCount() > 0);
        window.regions().clear();
        window.starts.clear();
    }

    void hear(zutNotify& notify)
    {
        if (notify.id == NotifyId::CodeDocUndoCommandAdded) {
            // Keeps the entries up to the present step and appends one: at step 2, entries 0 to 2
            // stay and the new one gets index 3. For an edit outside a block m_text is still the
            // old text here, and replace() puts the new one in its place.
            m_history = m_history.mid(0, ++m_step) << m_text;
        } else if (notify.id == NotifyId::CodeDocContentsChange) {
            const auto& range = NotifyCast<NotifyId::CodeDocContentsChange>(notify);
            require(range.arg1 + range.arg2 <= m_announced.size(), "a range lies in the text before it");
            // arg1 is where the range starts, arg2 the length it had and arg3 the length it has
            // now. Typing x at 1 in "abc" is 1, 0, 1.
            m_announced.replace(range.arg1, range.arg2,
                                (m_document.ToPlainText() + '\n').mid(range.arg1, range.arg3));
        } else if (notify.id == NotifyId::CodeDocBlockInserted) {
            const KTextBlock line =
                m_document.BlockFromIndex(NotifyCast<NotifyId::CodeDocBlockInserted>(notify).arg1);
            require(line.isValid() && line.bookMarkStatus() == BookMarkStatus::None,
                    "a new line has no mark");
            m_changedLines.push_back(line);
        } else if (notify.id == NotifyId::CodeDocBlockChanged) {
            m_changedLines.push_back(
                m_document.BlockFromIndex(NotifyCast<NotifyId::CodeDocBlockChanged>(notify).arg1));
        } else if (notify.id == NotifyId::CodeDocBlockLengthChanged) {
            m_changedLines.push_back(
                m_document.BlockFromIndex(NotifyCast<NotifyId::CodeDocBlockLengthChanged>(notify).arg1));
        }
    }

    void compare()
    {
        require(m_document.ToPlainText() == m_text, "the texts agree");
        require(m_editBlock || m_announced == m_text + '\n', "the announced ranges cover every change");
        compareLines();
        for (const Caret& caret : m_carets) {
            require(caret.cursor->position() == caret.position && caret.cursor->anchor() == caret.anchor,
                    "the cursors agree");
            require(caret.cursor->selectionStart() >= 0 && caret.cursor->selectionEnd() <= m_text.size(),
                    "the cursors lie in the text");
        }
        compareFolds();
    }

    void compareLines()
    {
        const QStringList lines = m_text.split('\n');
        require(m_document.BlockCount() == lines.size(), "the line counts agree");
        KBookMarks marks;
        KTextBlock line = m_document.FirstBlock();
        // Walking by next() has to agree with both look-ups, by position and by number. Each
        // length includes the break, so their sum is the next line's start.
        for (int number = 0, position = 0; number < lines.size(); ++number, line = line.next()) {
            require(line.text() == lines[number] && line.position() == position
                        && line.blockNumber() == number && m_document.FindBlock(position) == line
                        && m_document.FindBlockByNumber(number) == line,
                    "the lines agree");
            position += line.length();
            if (line.bookMarkStatus() == BookMarkStatus::Set)
                marks[line.fragmentIndex()] = number;
        }
        require(m_document.GetBookMarks() == marks, "the list of bookmarks agrees with the lines");
    }

    void compareFolds()
    {
        for (Window& window : m_windows) {
            // Edits can remove regions without dropRegions(), so starts that lost theirs are
            // forgotten first.
            std::erase_if(window.starts, [&](const KTextBlock& start) { return !regionAt(window, start); });
            int hidden = 0;
            for (KTextBlock line = m_document.FirstBlock(); line.isValid(); line = line.next()) {
                const bool shows = line.isVisible(window.window);
                hidden += shows ? 0 : 1;
                require(shows != line.isFolded(window.window), "a line is hidden where it is folded");
                require(shows || window.mayHideAlone || isInsideARegion(window, line),
                        "a hidden line lies in a region");
            }
            require(window.window->GetHiddenLineCount() == hidden, "a window counts its hidden lines");
            for (const KTextBlock& start : window.starts) {
                if (const KFoldableBlock* const region = regionAt(window, start))
                    require(region->foldBlockEnd().isValid() && start < region->foldBlockEnd(),
                            "a region ends on a line after its first");
            }
        }
        if (m_windows.empty())
            return;
        // Whatever was folded, an edit shows the lines it changed, and the line where it leaves its cursor.
        for (const KTextBlock& line : m_changedLines)
            require(!line.isValid() || line.isVisible(current()), "a changed line shows");
        // An operation that changed no line, such as a backspace at the start of the text, need
        // not show its cursor's line.
        require(!m_editing || m_changedLines.empty() || m_editing->cursor->block().isVisible(current()),
                "an edit leaves its cursor on a line that shows");
    }

    bool isInsideARegion(const Window& window, const KTextBlock& line) const
    {
        // Both ends are left out: a region hides neither its first nor its last line, so those may
        // be hidden only by another region round them.
        return std::any_of(window.starts.begin(), window.starts.end(), [&](const KTextBlock& start) {
            const KFoldableBlock* const region = regionAt(window, start);
            return region && start < line && line < region->foldBlockEnd();
        });
    }

    Chooser m_choose;
    IKZybCodeDocument& m_document;
    QString m_text;
    QString m_announced;   // the text as a receiver of the changed ranges knows it
    QStringList m_history; // the text after each undo step
    // Index in m_history of the step the document is at.
    int m_step = 0;
    std::array<Caret, 3> m_carets;
    std::vector<Window> m_windows;
    std::vector<KTextBlock> m_changedLines; // by this step
    const Caret* m_editing = nullptr;       // by this step
    // Members are destroyed in reverse order, so an edit block still open is closed while the sink
    // and the texts that hear() writes to exist.
    std::optional<Sink> m_sink;
    std::optional<EditBlock> m_editBlock;
    Watchdog m_watchdog;
};
