#include "project/module_window.h"

#include "project/closed_objects.h"

namespace {

// A column may reach the start of the next line, where there is one.
int positionOf(IKZybCodeDocument& document, int line, int column)
{
    const KTextBlock block = document.FindBlockByNumber(std::min(line, document.BlockCount() - 1));
    return std::min(block.position() + std::min(column, block.length()), document.CharacterCount() - 1);
}

} // namespace

KZybModuleWindow::KZybModuleWindow()
    : KZybWindowBase({NotifyId::WindowQuestion1, NotifyId::WindowQuestion2, NotifyId::WindowQuestion3,
                      NotifyId::WindowQuestion4})
{}

void KZybModuleWindow::Init(IKJSModuleBase* module, int id)
{
    m_id = id;
    m_module = module;
    m_visible = true;
    if (IKZybModuleWindow* const current = module->GetWindow())
        m_cursor = *current->GetCursor();
    else
        AttachCursor();
    KZybWindowBase::Init(module);
}

HRESULT KZybModuleWindow::SetVisible(int visible)
{
    SetVisibleSilently(visible);
    NotifyIde<NotifyId::WindowVisibilityChanged>(*this, visible);
    return S_OK;
}

HRESULT KZybModuleWindow::Activate()
{
    const ComPtr ide(IdeOf(*this));
    if (!m_module)
        return S_OK;

    const ComPtr self(this);
    const ComPtr oldModule(ActiveModuleOf(ide.get()));
    // The window that was active is that of the module that was, which need not be this window's module.
    const ComPtr<IKZybModuleWindow> oldWindow(oldModule ? oldModule->GetWindow() : nullptr);
    ActivateInScope();

    if (IKJSModuleBase* const newModule = ActiveModuleOf(ide.get()); oldModule != newModule)
        Notify(*ide, NotifyId::ActiveModuleChanged, newModule);
    return oldWindow.get() == this ? S_OK : tellIde(NotifyId::ActiveWindowChanged);
}

HRESULT KZybModuleWindow::AttachCursor()
{
    if (IKZybCodeDocument* const text = document())
        m_cursor = KTextCursor(text);
    return S_OK;
}

HRESULT KZybModuleWindow::SetCursorPosition(int position)
{
    if (!m_cursor.setPositionPrivate(position))
        return S_OK;
    m_cursor.clearSelection();
    return announceCursor();
}

HRESULT KZybModuleWindow::SetCursorLine(int line)
{
    IKZybCodeDocument* const text = document();
    if (!text)
        return E_FAIL;
    if (const KTextBlock block = line > 0 ? text->FindBlockByNumber(line - 1) : KTextBlock(); block.isValid())
        m_cursor.setPosition(block.position() + std::min(m_cursor.columnNumber(), block.length() - 1));
    return announceCursor();
}

HRESULT KZybModuleWindow::SetCursorColumn(int column)
{
    if (!document())
        return E_FAIL;
    const KTextBlock block = m_cursor.block();
    if (column < 0 || column >= block.length())
        return S_OK;
    m_cursor.setPosition(block.position() + column);
    return announceCursor();
}

HRESULT KZybModuleWindow::ChangeHiddenLineCount(bool hidden)
{
    m_hiddenLineCount += hidden ? 1 : -1;
    return S_OK;
}

int KZybModuleWindow::GetVisibleLineCount()
{
    IKZybCodeDocument* const text = document();
    return text ? text->BlockCount() - m_hiddenLineCount : 0;
}

HRESULT KZybModuleWindow::RefreshMetric5(int* value)
{
    return ask(NotifyId::WindowQuestion5, m_properties.metric5, value);
}

HRESULT KZybModuleWindow::RefreshWindowState(ModuleWindowState* state)
{
    return ask(NotifyId::WindowStateQuestion, m_properties.state, state);
}

HRESULT KZybModuleWindow::GetSelection(int* startLine, int* startColumn, int* endLine, int* endColumn)
{
    IKZybCodeDocument* const text = document();
    if (!text)
        return E_FAIL;

    const auto locate = [&](int position, int* line, int* column) {
        const KTextBlock block = text->FindBlock(position);
        get(block.blockNumber(), line);
        get(position - block.position(), column);
    };
    locate(m_cursor.selectionStart(), startLine, startColumn);
    locate(m_cursor.selectionEnd(), endLine, endColumn);
    return S_OK;
}

HRESULT KZybModuleWindow::SetSelection(int startLine, int startColumn, int endLine, int endColumn)
{
    IKZybCodeDocument* const text = document();
    if (!text || std::min({startLine, startColumn, endLine, endColumn}) < 0)
        return E_FAIL;
    const int start = positionOf(*text, startLine, startColumn);
    const int end = positionOf(*text, endLine, endColumn);
    if (start > end)
        return E_FAIL;

    m_cursor.setPosition(start);
    m_cursor.setPosition(end, MoveMode::KeepAnchor);
    return tellIde(NotifyId::WindowSelectionSet);
}

// The next window may get this one's id, and must not find its folds.
void KZybModuleWindow::OnDetached()
{
    m_cursor.adjustBlockDataMap(this);
    m_foldRegions.clear();
    m_cursor.toNull();
    m_module = nullptr;
}

IKZybCodeDocument* KZybModuleWindow::document() const
{
    const ComPtr code = Query<IKJSModuleCode>(m_module);
    return code ? code->GetDocument() : nullptr;
}

HRESULT KZybModuleWindow::announceCursor()
{
    Notify<NotifyId::CodeDocCursorPositionChanged>(*this, this, &m_cursor, true);
    return S_OK;
}

HRESULT KZybModuleWindow::tellIde(NotifyId id)
{
    NotifyIde(*this, id);
    return S_OK;
}

IKJSProject* KZybModuleWindows::GetProject()
{
    IKJSModuleBase* const module = GetModule();
    return module ? module->GetProject() : nullptr;
}

IKZybModuleWindow* KZybModuleWindows::FindById(int id)
{
    return FindItem([id](IKZybModuleWindow* window) { return window->GetId() == id; });
}

IKZybModuleWindow* KZybModuleWindows::CreateWindow(bool silent)
{
    const ComPtr module(GetModule());
    if (!module || IsClosing())
        return nullptr;

    const ComPtr window = nubo::KComObject<KOpenModuleWindow>::Create();
    window->Init(module.get(), FreeId(*this));
    if (!window->IsClosing())
        AddItem(window.get());
    if (!silent) {
        window->Activate();
        if (GetCount() > 1)
            NotifyIde(*window, NotifyId::ModuleWindowCreated);
    }
    return window->IsClosing() ? nullptr : window.get();
}
