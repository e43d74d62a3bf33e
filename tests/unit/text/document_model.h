#pragma once

// Drives a code document and a plain string through the same operations, and compares them after each. The
// random test and the fuzzer differ only in where the choices come from.

#include "support/sink.h"
#include "text/code_document.h"

#include <QStringList>

#include <array>
#include <stdexcept>

class DocumentModel
{
public:
    // Answers a number below its argument.
    using Chooser = std::function<int(int)>;

    explicit DocumentModel(Chooser choose) : m_choose(std::move(choose))
    {
        m_document->Init(nullptr);
        load(someText());
        m_sink.emplace(*m_document, [this](zutNotify& notify) { hear(notify); });
    }

    // These two throw a std::logic_error at a difference.
    void step()
    {
        Caret& caret = m_carets[m_choose(m_carets.size())];
        const std::array<std::function<void()>, 12> operations{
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
            [&] { caret.cursor.block().setBookMarkStatus(BookMarkStatus::Set); },
            [&] { m_choose(kRarely) == 0 ? load(someText()) : find(); },
        };
        operations[m_choose(operations.size())]();
        compare();
    }

    void undoAndRedoEverything()
    {
        m_editBlock.reset();
        while (m_document->IsRedoAvailable())
            travel(false);
        const QString last = m_text;
        while (m_document->IsUndoAvailable())
            travel(true);
        require(m_text == m_history.front(), "undoing everything restores the first text");
        while (m_document->IsRedoAvailable())
            travel(false);
        require(m_text == last, "redoing everything restores the last text");
        compare();
    }

private:
    static constexpr int kRarely = 24;

    struct Caret
    {
        KTextCursor cursor;
        int position = 0;
        int anchor = 0;

        void adoptCursor() { position = cursor.position(), anchor = cursor.anchor(); }
    };

    static void require(bool holds, const char* rule)
    {
        if (!holds)
            throw std::logic_error(rule);
    }

    static QString withPlainBreaks(QString text) { return text.replace("\r\n", "\n").replace('\r', '\n'); }

    QString someText()
    {
        constexpr std::array kPieces{u"a",  u"bc ", u"\n",         u"\n\n",   u"\r\n",  u"\r",
                                     u"{;", u"\t",  u"\U0001F600", u"\xD83D", u"\xDE00"};
        QString text;
        for (int count = m_choose(8); count > 0; --count)
            text += QStringView(kPieces[m_choose(kPieces.size())]).toString();
        return text;
    }

    void load(const QString& text)
    {
        m_editBlock.reset();
        for (Caret& caret : m_carets) {
            if (caret.cursor.isNull())
                caret.cursor = KTextCursor(m_document.get());
        }
        m_document->SetPlainText(text);
        m_text = withPlainBreaks(text);
        for (Caret& caret : m_carets)
            caret.position = caret.anchor = m_text.size();
        m_history = QStringList{m_text};
        m_step = 0;
        m_announced = m_text + '\n';
    }

    void replace(int start, int end, const QString& text)
    {
        m_text.replace(start, end - start, text);
        for (Caret& caret : m_carets) {
            for (int* place : {&caret.position, &caret.anchor}) {
                if (*place >= start)
                    *place = std::max(start, *place - (end - start)) + text.size();
            }
        }
        // The document tells where an undo step begins; the model knows the text at its end.
        m_history = m_history.mid(0, m_step + 1);
        if (!m_editBlock)
            m_history.last() = m_text;
    }

    void replaceSelection(const Caret& caret, const QString& text)
    {
        const auto [start, end] = std::minmax({caret.position, caret.anchor});
        if (start != end || !text.isEmpty())
            replace(start, end, text);
    }

    void insert(Caret& caret, const QString& text)
    {
        caret.cursor.insertText(text);
        replaceSelection(caret, withPlainBreaks(text));
    }

    bool isPairAt(int position) const
    {
        return position >= 0 && position + 1 < m_text.size() && m_text[position].isHighSurrogate()
               && m_text[position + 1].isLowSurrogate();
    }

    void backspace(Caret& caret)
    {
        caret.cursor.deletePreviousChar();
        if (caret.anchor == caret.position)
            caret.anchor = std::max(0, caret.position - (isPairAt(caret.position - 2) ? 2 : 1));
        replaceSelection(caret, {});
    }

    void deleteForwards(Caret& caret)
    {
        caret.cursor.deleteChar();
        if (caret.anchor == caret.position)
            caret.anchor = std::min(m_text.size(), caret.position + (isPairAt(caret.position) ? 2 : 1));
        replaceSelection(caret, {});
    }

    void place(Caret& caret, MoveMode mode)
    {
        const int position = m_choose(m_text.size() + 3) - 1;
        caret.cursor.setPosition(position, mode);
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
        caret.cursor.movePosition(operation, static_cast<MoveMode>(m_choose(2)));
        caret.adoptCursor();
    }

    void find()
    {
        const QList<KTextCursor>& results = m_carets[0].cursor.find("bc", false, FindFlag::CaseSensitive);
        require(results.size() == m_text.count("bc"), "a search finds every match");
        for (const KTextCursor& result : results)
            require(result.selectedText() == "bc", "a result selects its match");
    }

    void toggleEditBlock()
    {
        if (m_editBlock)
            m_editBlock.reset();
        else
            m_editBlock.emplace(m_document.get());
    }

    void travel(bool back)
    {
        m_editBlock.reset();
        const bool possible = back ? m_step > 0 : m_step + 1 < m_history.size();
        require(possible == (back ? m_document->IsUndoAvailable() : m_document->IsRedoAvailable()),
                "undo and redo are available while there are steps");
        const int position = (back ? m_document->Undo() : m_document->Redo()).first;
        if (!possible)
            return;

        m_step += back ? -1 : 1;
        m_text = m_history[m_step];
        require(back || (position >= 0 && position <= m_text.size()), "redo answers a place in the text");
        for (Caret& caret : m_carets)
            caret.adoptCursor();
    }

    void hear(zutNotify& notify)
    {
        if (notify.id == NotifyId::CodeDocUndoCommandAdded) {
            m_history = m_history.mid(0, ++m_step) << m_text;
        } else if (notify.id == NotifyId::CodeDocContentsChange) {
            const auto& range = NotifyCast<NotifyId::CodeDocContentsChange>(notify);
            require(range.arg1 + range.arg2 <= m_announced.size(), "a range lies in the text before it");
            m_announced.replace(range.arg1, range.arg2,
                                (m_document->ToPlainText() + '\n').mid(range.arg1, range.arg3));
        } else if (notify.id == NotifyId::CodeDocBlockInserted) {
            const KTextBlock line =
                m_document->BlockFromIndex(NotifyCast<NotifyId::CodeDocBlockInserted>(notify).arg1);
            require(line.isValid() && line.bookMarkStatus() == BookMarkStatus::None,
                    "a new line has no mark");
        }
    }

    void compare()
    {
        require(m_document->ToPlainText() == m_text, "the texts agree");
        require(m_editBlock || m_announced == m_text + '\n', "the announced ranges cover every change");
        compareLines();
        for (const Caret& caret : m_carets) {
            require(caret.cursor.position() == caret.position && caret.cursor.anchor() == caret.anchor,
                    "the cursors agree");
            require(caret.cursor.selectionStart() >= 0 && caret.cursor.selectionEnd() <= m_text.size(),
                    "the cursors lie in the text");
        }
    }

    void compareLines()
    {
        const QStringList lines = m_text.split('\n');
        require(m_document->BlockCount() == lines.size(), "the line counts agree");
        KBookMarks marks;
        KTextBlock line = m_document->FirstBlock();
        for (int number = 0, position = 0; number < lines.size(); ++number, line = line.next()) {
            require(line.text() == lines[number] && line.position() == position
                        && line.blockNumber() == number && m_document->FindBlock(position) == line
                        && m_document->FindBlockByNumber(number) == line,
                    "the lines agree");
            position += line.length();
            if (line.bookMarkStatus() == BookMarkStatus::Set)
                marks[line.fragmentIndex()] = number;
        }
        require(m_document->GetBookMarks() == marks, "the list of bookmarks agrees with the lines");
    }

    Chooser m_choose;
    const ComPtr<KZybCodeDocument> m_document = nubo::KComObject<KZybCodeDocument>::Create();
    QString m_text;
    QString m_announced;   // the text as a receiver of the changed ranges knows it
    QStringList m_history; // the text after each undo step
    int m_step = 0;
    std::array<Caret, 3> m_carets;
    std::optional<Sink> m_sink;
    std::optional<EditBlock> m_editBlock;
};
