#pragma once

// The text of a code module. It is read through KTextBlock and edited through KTextCursor.
//
// Positions count UTF-16 units from 0, and lines from 0. Every line ends with "\n", the last one too, so an
// empty document has length 1. The module owns its document.
//
// Notifications go to the module's windows first. From the first step of a change to its last notification,
// the document can be read, but it refuses further edits: a change is an edit through a cursor, an undo or a
// redo, a new text, the end of an edit block, a range marked dirty, a new format, text option or undo
// setting, and all that any of them sends counts, CodeDocChanged and CodeDocBlockCountChanged too. Meanwhile
// cursor edits, ranges marked dirty and new formats do nothing, Undo and Redo answer -1, and the operations
// that set a text, a format, a font, a text option or the undo setting fail with E_ACCESSDENIED; an edit
// block may still begin. Once it is closed, with its module or on its own, it refuses every change for good:
// its operations fail with E_ACCESSDENIED, and its cursors and lines change nothing.

#include <zodar/breakpoint.h>
#include <zodar/core_interfaces.h>
#include <zodar/text_block.h>

#include <QString>

#include <utility>

class QFont;
class QTextCharFormat;
class QTextOption;
struct IKJSModuleCode;

// A document has one format, so both modes replace it.
enum class FormatChangeMode : std::int32_t { Merge = 0, Set = 1 };

struct IKZybCodeDocument : IKCoreObject
{
    static constexpr IID kIid{"5613544B-D464-457A-8472-E3EA3B1DB9FB"};

    // One step is an EditBlock, or a run of single edits outside blocks that carry on from each other: typing
    // on where the last insertion ended, or deleting on forwards or backwards, by whichever cursor. A line
    // break joins no run, and neither does the first edit of an unmodified document.
    // Undo and Redo answer the position and the anchor that the cursor should take; both -1 when there was
    // nothing to do. In the module's current window they unfold what they change, as a cursor edit does.
    virtual std::pair<int, int> Undo() = 0;
    virtual std::pair<int, int> Redo() = 0;
    // Null for a document that is on its own, or closed.
    virtual IKJSModuleCode* GetCodeModule() = 0;

    // These give an invalid handle for what is not in the document.
    virtual KTextBlock FindBlock(int position) = 0;
    virtual KTextBlock FindBlockByNumber(int line) = 0;
    virtual KTextBlock BlockFromIndex(int blockIndex) = 0;
    virtual KTextBlock FirstBlock() = 0;
    virtual KTextBlock LastBlock() = 0;

    virtual int BlockCount() = 0;
    // With the final separator.
    virtual int CharacterCount() = 0;
    virtual bool IsUndoAvailable() = 0;
    virtual bool IsRedoAvailable() = 0;
    virtual double DocumentMargin() = 0;

    // Walk a copy when marks may change meanwhile.
    virtual const KEnabledBreakPoints& GetEnabledBreakPoints() = 0;
    virtual const KDisabledBreakPoints& GetDisabledBreakPoints() = 0;
    virtual const KBookMarks& GetBookMarks() = 0;

    // Without the final separator; valid until the next change.
    virtual const QString& ToPlainText() = 0;
    // Drops the undo history, the marks and the folding, and leaves every cursor at the end. The module hears
    // that its code changed, but the project does not become modified.
    virtual HRESULT SetPlainText(const QString& text) = 0;

    virtual QTextOption DefaultTextOption() = 0;
    virtual HRESULT SetDefaultTextOption(const QTextOption& option) = 0;
    virtual QFont DefaultFont() = 0;
    virtual HRESULT SetDefaultFont(const QFont& font) = 0;
    virtual QTextCharFormat DefaultCharFormat() = 0;
    virtual HRESULT SetDefaultCharFormat(QTextCharFormat format, FormatChangeMode mode) = 0;
    // Switching it off drops the history.
    virtual HRESULT SetUndoRedoEnabled(bool enabled) = 0;

protected:
    ~IKZybCodeDocument() override = default;
};
