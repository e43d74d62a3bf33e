/*
 * Lets a test write and read a cursor as marks within a text: load() takes the marks out and sets
 * the cursor by them, and shown() draws them back in.
 */
#pragma once

#include "support/printers.h"
#include "support/sink.h"
#include "text/code_document.h"

#include <gmock/gmock.h>

#include <QStringList>

// A code document on its own. In texts, "|" stands for the cursor's position and "^" for its anchor.
class DocumentTest : public testing::Test
{
protected:
    DocumentTest() { document->Init(nullptr); }

    void load(QString text)
    {
        // Each mark is looked up in the text without the other: "a^b|" gives position 2 and anchor
        // 1.
        const int position = QString(text).remove('^').indexOf('|');
        const int anchor = text.remove('|').indexOf('^');
        document->SetPlainText(text.remove('^'));
        cursor = KTextCursor(document.get(), anchor < 0 ? position : anchor);
        cursor.setPosition(position, MoveMode::KeepAnchor);
    }

    QString shown() const
    {
        QString text = document->ToPlainText();
        text.insert(cursor.position(), '|');
        // The "|" put in before pushes an anchor behind it along by one.
        if (cursor.hasSelection())
            text.insert(cursor.anchor() + (cursor.anchor() > cursor.position() ? 1 : 0), '^');
        return text;
    }

    KTextBlock line(int number) const { return document->FindBlockByNumber(number); }

    // The ids that `action` makes the document announce.
    template <class Action>
    QString announcedBy(Action action)
    {
        QStringList ids;
        const Sink sink(*document,
                        [&](zutNotify& notify) { ids << QString::number(static_cast<int>(notify.id)); });
        action();
        return ids.join(' ');
    }

    // Declared before the cursor, so it is released after it.
    ComPtr<KZybCodeDocument> document = nubo::KComObject<KZybCodeDocument>::Create();
    KTextCursor cursor;
};
