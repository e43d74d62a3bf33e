#include "text/code_document.h"

#include <zodar/folding.h>
#include <zodar/module.h>
#include <zodar/window.h>

#include <QScopeGuard>
#include <QScopedValueRollback>

void KZybCodeDocument::Init(IKCoreObject* module)
{
    constexpr double kTabStopDistance = 80.0;
    m_textOption.setTabStopDistance(kTabStopDistance);
    m_textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    setModule(module);
    KCoreObject::Init(module);
    insertFirstLine();
    m_undoEnabled = true;
    m_moduleChangedGate = true;
    m_projectModifiedGate = true;
}

IKJSProject* KZybCodeDocument::GetProject()
{
    IKJSModuleCode* const module = GetCodeModule();
    return module ? module->GetProject() : nullptr;
}

bool KZybCodeDocument::FireNotify(zutNotify* notify)
{
    const ComPtr self(this);
    return broadcast(notify);
}

void KZybCodeDocument::SetParent(IKCoreObject* parent)
{
    setModule(parent);
    KCoreObject::SetParent(parent);
}

void KZybCodeDocument::setModule(IKCoreObject* parent)
{
    m_module = Query<IKJSModuleCode>(parent).get();
    m_windows = m_module ? m_module->GetWindows() : nullptr;
}

KTextBlock KZybCodeDocument::FindBlockByNumber(int line)
{
    return {this, m_store.lines().findNode(line, kLineField)};
}

KTextBlock KZybCodeDocument::BlockFromIndex(int blockIndex)
{
    return {this, m_store.lines().contains(blockIndex) ? blockIndex : 0};
}

const QString& KZybCodeDocument::ToPlainText()
{
    if (std::exchange(m_plainTextIsStale, false))
        m_plainText = m_store.text(0, m_store.length() - 1);
    return m_plainText;
}

HRESULT KZybCodeDocument::SetPlainText(const QString& text)
{
    if (!acceptsEdits())
        return E_ACCESSDENIED;

    const ComPtr self(this);
    const auto underWay = changeUnderWay();
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): `text` may be the cached one
    const QString newText = text;
    const QScopedValueRollback projectStaysUnmodified(m_projectModifiedGate, false);
    const auto restoreUndo = qScopeGuard([this, enabled = m_undoEnabled] {
        enableUndoRedo(enabled);
        m_modified = false;
    });
    enableUndoRedo(false);

    const EditBlock oneChange(this);
    clear();
    insertText(0, newText);
    return S_OK;
}

HRESULT KZybCodeDocument::SetDefaultTextOption(const QTextOption& option)
{
    if (!acceptsEdits())
        return E_ACCESSDENIED;
    const ComPtr self(this);
    const auto underWay = changeUnderWay();
    holdEveryCursorX();
    m_textOption = option;
    announce<NotifyId::CodeDocContentsChange>(0, 0, CharacterCount());
    return S_OK;
}

HRESULT KZybCodeDocument::SetDefaultFont(const QFont& font)
{
    QTextCharFormat format;
    format.setFont(font);
    return SetDefaultCharFormat(format, FormatChangeMode::Set);
}

HRESULT KZybCodeDocument::SetDefaultCharFormat(QTextCharFormat format, FormatChangeMode)
{
    if (!acceptsEdits())
        return E_ACCESSDENIED;
    if (format == m_charFormat)
        return S_OK;

    const ComPtr self(this);
    const auto underWay = changeUnderWay();
    holdEveryCursorX();
    m_charFormat = format;
    for (KTextBlock line = FirstBlock(); line.isValid(); line = line.next())
        announce<NotifyId::CodeDocBlockChanged>(line.fragmentIndex());
    announce<NotifyId::CodeDocChanged>();
    return S_OK;
}

HRESULT KZybCodeDocument::SetUndoRedoEnabled(bool enabled)
{
    if (!acceptsEdits())
        return E_ACCESSDENIED;

    const ComPtr self(this);
    const auto underWay = changeUnderWay();
    enableUndoRedo(enabled);
    return S_OK;
}

IKZybModuleWindow* KZybCodeDocument::currentWindow()
{
    IKJSModuleCode* const module = GetCodeModule();
    return module ? module->GetWindow() : nullptr;
}

KZybCodeDocument::Windows KZybCodeDocument::windows()
{
    Windows held;
    IKJSModuleCode* const module = GetCodeModule();
    if (IKZybModuleWindows* const collection = module ? module->GetWindows() : nullptr) {
        for (int index = 0, count = collection->GetCount(); index < count; ++index)
            held.append(ComPtr(collection->GetItem(index)));
    }
    return held;
}

// The module's windows hear the document's own notifications first. Every keystroke sends several, so the
// walk holds nothing: while the document is attached its module lives, and so does the module's collection of
// windows; a window holds itself while its receivers run. A window that comes or goes meanwhile may miss this
// notification.
bool KZybCodeDocument::broadcast(zutNotify* notify)
{
    if (notify && notify->id >= NotifyId::CodeDocChanged && notify->id <= NotifyId::CodeDocBlockRemoved) {
        const IKJSModuleCode* const module = GetCodeModule();
        IKZybModuleWindow* window = nullptr;
        for (int index = 0; module && GetCodeModule() == module && (window = m_windows->GetItem(index));
             ++index)
            window->FireNotify(notify);
    }
    return KCoreObject::FireNotify(notify);
}

LineMarks& KZybCodeDocument::renumberedMarks()
{
    m_marks.renumber(m_store.lines());
    return m_marks;
}

void KZybCodeDocument::holdEveryCursorX()
{
    m_cursors.holdX(*this, 0, m_store.length() - 1);
}

void KZybCodeDocument::forgetFolds(int line)
{
    if (const std::unique_ptr<KFoldIndentMap>& depths = lineData(line).foldDepths) {
        for (const auto& [window, depth] : *depths)
            foldDepthChanged(depth, 0);
    }
}

int KZybCodeDocument::foldDepth(int line, IKZybModuleWindow& window)
{
    const KFoldIndentMap* const depths = line != 0 ? lineData(line).foldDepths.get() : nullptr;
    if (!depths)
        return 0;
    const auto found = depths->find(window.GetId());
    return found != depths->end() ? found->second : 0;
}

// A new line lies in every region that holds both of its neighbours, and in those that start on the line
// above it. Where they are folded in another window than the current one, it is hidden there too, so that
// they unfold as a whole. In the current one the edit has shown its place.
void KZybCodeDocument::foldLikeNeighbours(int line)
{
    if (!hasFolds())
        return;
    const KTextBlockMap& lines = m_store.lines();
    const int above = lines.previous(line);
    const int below = lines.next(line);
    IKZybModuleWindow* const current = currentWindow();
    for (const ComPtr<IKZybModuleWindow>& window : windows()) {
        if (window.get() == current)
            continue;
        KTextBlock added(this, line);
        for (int depth = std::max(foldDepth(above, *window), foldDepth(below, *window)); depth > 0; --depth)
            added.setFolded(window.get(), true);
    }
}

// Undo is off here, so the line leaves no command.
void KZybCodeDocument::insertFirstLine()
{
    {
        const QScopedValueRollback cursorsStayAtStart(m_cursorAdjustmentBlocked, true);
        insertBlock(kLineSeparator, 0, KTextUndoCommand::MoveCursor);
    }
    m_modified = false;
    m_undoStack.setClean(true);
}

// Runs inside an edit block, with undo off.
void KZybCodeDocument::clear()
{
    for (const ComPtr<IKZybModuleWindow>& window : windows()) {
        window->GetFoldableBlocks()->clear();
        for (KTextBlock line = FirstBlock(); line.isValid() && window->GetHiddenLineCount() > 0;
             line = line.next())
            line.setVisible(window.get(), true);
    }
    holdEveryCursorX();
    m_cursors.moveAllToStart();

    // Receivers know the text as it was before the pending changes.
    const ChangedRange unannounced = std::exchange(m_changedRange, {});
    const int knownLength = m_store.length() - unannounced.added + unannounced.removed;
    m_store.clear();
    m_foldedLines = 0;
    m_marks = {};
    insertFirstLine();
    announce<NotifyId::CodeDocContentsChange>(0, knownLength, 0);
}
