#pragma once

#include "text/changed_range.h"
#include "text/cursor_list.h"
#include "text/line_marks.h"
#include "text/text_store.h"
#include "text/undo_stack.h"

#include <zodar/code_document.h>
#include <zodar/core_object.h>
#include <zodar/text_cursor.h>

#include <QScopedValueRollback>
#include <QTextCharFormat>
#include <QTextOption>
#include <QVarLengthArray>

struct IKJSProject;
struct IKZybModuleWindows;

// Ties the store, the undo stack, the cursors and the marks together, and announces what happens to them.
// Any receiver may release the document, so whoever calls an operation that is not on the interface holds
// a reference meanwhile.
class KZybCodeDocument : public KCoreObject<IKZybCodeDocument>
{
public:
    using Operation = KTextUndoCommand::Operation;

    // Makes the first line. The parent is the code module; the document also works below any other, or none.
    void Init(IKCoreObject* module);
    IKJSProject* GetProject();

    // IKCoreObject
    bool FireNotify(zutNotify* notify) override;
    void SetParent(IKCoreObject* parent) override;

    // IKZybCodeDocument
    std::pair<int, int> Undo() override { return undoRedo(true); }
    std::pair<int, int> Redo() override { return undoRedo(false); }
    IKJSModuleCode* GetCodeModule() override { return isAttached() ? m_module : nullptr; }
    KTextBlock FindBlock(int position) override { return {this, m_store.lineAt(position)}; }
    KTextBlock FindBlockByNumber(int line) override;
    KTextBlock BlockFromIndex(int blockIndex) override;
    KTextBlock FirstBlock() override { return {this, m_store.lines().first()}; }
    KTextBlock LastBlock() override { return {this, m_store.lines().last()}; }
    int BlockCount() override { return m_store.lines().nodeCount(); }
    int CharacterCount() override { return m_store.length(); }
    bool IsUndoAvailable() override { return m_undoEnabled && m_undoStack.canUndo(); }
    bool IsRedoAvailable() override { return m_undoEnabled && m_undoStack.canRedo(); }
    double DocumentMargin() override { return kMargin; }
    const KEnabledBreakPoints& GetEnabledBreakPoints() override { return renumberedMarks().enabled; }
    const KDisabledBreakPoints& GetDisabledBreakPoints() override { return renumberedMarks().disabled; }
    const KBookMarks& GetBookMarks() override { return renumberedMarks().bookMarks; }
    const QString& ToPlainText() override;
    HRESULT SetPlainText(const QString& text) override;
    QTextOption DefaultTextOption() override { return m_textOption; }
    HRESULT SetDefaultTextOption(const QTextOption& option) override;
    QFont DefaultFont() override { return m_charFormat.font(); }
    HRESULT SetDefaultFont(const QFont& font) override;
    QTextCharFormat DefaultCharFormat() override { return m_charFormat; }
    HRESULT SetDefaultCharFormat(QTextCharFormat format, FormatChangeMode mode) override;
    HRESULT SetUndoRedoEnabled(bool enabled) override;

    // For the handles and the cursors.
    const TextStore& store() const { return m_store; }
    const KTextFragmentMap& fragmentMap() const { return m_store.fragments(); }
    KTextBlockData& lineData(int line) { return m_store.lineData(line); }
    LineMarks& marks() { return m_marks; }
    CursorList& cursors() { return m_cursors; }
    void addCursor(KTextCursor* cursor) { m_cursors.add(*cursor); }
    void removeCursor(const KTextCursor* cursor) { m_cursors.remove(*cursor); }
    QList<KTextCursor>& findResults() { return m_findResults; }
    // Whether a line is folded in any window. Until one is, an edit or a move need not look for folds.
    bool hasFolds() const { return m_foldedLines > 0; }
    // A line's fold depth in a window went from `before` to `after`.
    void foldDepthChanged(int before, int after) { m_foldedLines += int(after > 0) - int(before > 0); }
    IKZybModuleWindow* currentWindow();

    // The caller holds the document, as every edit does.
    template <NotifyId id, class... Arguments>
    void announce(Arguments... arguments)
    {
        auto record = MakeNotify<NotifyRecord<id>>(id, this, arguments...);
        broadcast(&record);
    }

    // A closed document changes no more: its text, its format, its history and its marks stay as they are.
    // This is the one check; the cursors and the lines ask it too.
    bool isOpen() { return !IsClosing(); }
    // Whether an edit may begin: not while a change is under way, from its first step to its last
    // announcement, and not once the document is closed.
    bool acceptsEdits() { return !m_changeUnderWay && isOpen(); }
    // Held around all that a change does and announces: an edit, an undo or a redo, a new text, the end of an
    // edit block, a new format, option or undo setting. Receivers meanwhile read, but their edits are
    // refused.
    [[nodiscard]] QScopedValueRollback<bool> changeUnderWay()
    {
        return QScopedValueRollback(m_changeUnderWay, true);
    }
    // Each of "\r\n", "\r" and "\n" is a line break.
    void insertText(int position, const QString& text);
    // Text of the buffer that holds no line break.
    void insert(int position, int stringPosition, int length);
    void insertBlockAt(int position, Operation operation);
    void remove(int position, int length, Operation operation);

    void beginEditBlock();
    void endEditBlock();
    bool isInEditBlock() const { return m_editBlockDepth != 0; }
    // Announces a range at once, together with what is pending.
    void documentChange(int position, int length);

private:
    static constexpr double kMargin = 4.0;
    // A module seldom has more than this many windows.
    using Windows = QVarLengthArray<ComPtr<IKZybModuleWindow>, 4>;

    bool isAttached() { return KCoreObject::HasParent(); }
    void setModule(IKCoreObject* parent);
    Windows windows();
    bool broadcast(zutNotify* notify);
    LineMarks& renumberedMarks();
    void holdEveryCursorX();
    void insertFirstLine();
    void forgetFolds(int line);
    int foldDepth(int line, IKZybModuleWindow& window);
    void foldLikeNeighbours(int line);
    void clear();

    // document_editing.cpp
    bool mayEdit(int position, int length) const;
    KTextUndoCommand beginCommand(KTextUndoCommand::Command kind, int position, Operation operation);
    void insertBlock(QChar separator, int position, Operation operation);
    void removeRange(int position, int length, Operation operation);
    void move(int position, int length, Operation operation);
    void removeFromLine(int position, int length, int stringPosition, Operation operation);
    bool split(int position) { return m_store.split(position); }
    bool unite(int fragment) { return m_store.unite(fragment); }
    int insert_string(int position, int stringPosition, int length, Operation operation);
    int insert_block(int position, int stringPosition, Operation operation, KTextUndoCommand::Command kind);
    int remove_string(int position, int length, Operation operation);
    void remove_block(int position, KTextUndoCommand::Command kind, Operation operation);
    void adjustDocumentChangesAndCursors(int position, int addedOrRemoved, Operation operation);
    void announceChangedRange();
    void announceChange();
    void finishEdit();

    // document_undo.cpp
    void appendUndoItem(const KTextUndoCommand& command);
    std::pair<int, int> undoRedo(bool undo);
    void revert(const KTextUndoCommand& command);
    void showLinesOf(const KTextUndoCommand& command);
    void enableUndoRedo(bool enable);
    void emitUndoAvailable(bool available);
    void emitRedoAvailable(bool available);

    IKJSModuleCode* m_module = nullptr;      // the parent, which its children keep alive
    IKZybModuleWindows* m_windows = nullptr; // the module's, which lives as long as the module
    TextStore m_store;
    UndoStack m_undoStack;
    LineMarks m_marks;
    CursorList m_cursors;
    QList<KTextCursor> m_findResults; // after m_cursors, which they leave as they go
    QTextOption m_textOption;
    QTextCharFormat m_charFormat;
    QString m_plainText;

    ChangedRange m_changedRange;
    int m_editBlockDepth = 0;
    int m_foldedLines = 0; // pairs of a line and a window where the line is folded
    int m_revision = -1;
    bool m_changing = false;       // in an elementary step, which finishes no edit
    bool m_changeUnderWay = false; // see changeUnderWay()
    bool m_textChanged = false;    // since the last edit was finished
    bool m_plainTextIsStale = false;
    bool m_cursorAdjustmentBlocked = false;
    bool m_undoEnabled = false;
    // Whether the module hears that its code changed, and that its project is modified.
    bool m_moduleChangedGate = false;
    bool m_projectModifiedGate = false;

    // As last announced.
    int m_blockCount = 0;
    bool m_modified = false;
    bool m_undoAvailable = false;
    bool m_redoAvailable = false;
};
