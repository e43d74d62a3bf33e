#pragma once

#include "project/window_base.h"

#include <zodar/core_object_vector.h>
#include <zodar/folding.h>

class KZybModuleWindow : public KZybWindowBase<IKZybModuleWindow>
{
public:
    KZybModuleWindow();
    void Init(IKJSModuleBase* module, int id);

    // IKZybWindow
    HRESULT SetVisible(int visible) override;
    HRESULT SetVisibleSilently(int visible) override { return set(m_visible, visible ? 1 : 0); }

    // IKZybModuleWindow
    HRESULT Activate() override;
    HRESULT AttachCursor() override;
    int GetId() override { return m_id; }
    HRESULT SetId(int id) override { return set(m_id, id); }
    IKJSModuleBase* GetModule() override { return m_module; }
    KTextCursor* GetCursor() override { return &m_cursor; }
    HRESULT SetCursorPosition(int position) override;
    HRESULT SetCursorLine(int line) override;
    int GetCursorColumn() override { return m_cursor.columnNumber(); }
    HRESULT SetCursorColumn(int column) override;
    int GetHiddenLineCount() override { return m_hiddenLineCount; }
    HRESULT ChangeHiddenLineCount(bool hidden) override;
    KFoldableBlocks* GetFoldableBlocks() override { return &m_foldRegions; }
    int GetVisibleLineCount() override;
    HRESULT GetMetric5(int* value) override { return get(m_properties.metric5, value); }
    HRESULT RefreshMetric5(int* value) override;
    HRESULT SetMetric5(int value) override { return set(m_properties.metric5, value); }
    HRESULT GetWindowState(ModuleWindowState* state) override { return get(m_properties.state, state); }
    HRESULT RefreshWindowState(ModuleWindowState* state) override;
    HRESULT SetWindowState(ModuleWindowState state) override { return set(m_properties.state, state); }
    HRESULT GetSelection(int* startLine, int* startColumn, int* endLine, int* endColumn) override;
    HRESULT SetSelection(int startLine, int startColumn, int endLine, int endColumn) override;
    HRESULT SendRequest316() override { return tellIde(NotifyId::WindowRequest316); }
    HRESULT SendRequest315() override { return tellIde(NotifyId::WindowRequest315); }

    void OnDetached() override;

private:
    // Null unless the module is a code module.
    IKZybCodeDocument* document() const;
    HRESULT announceCursor();
    HRESULT tellIde(NotifyId id);

    int m_id = 0;
    int m_hiddenLineCount = 0;
    IKJSModuleBase* m_module = nullptr;
    KTextCursor m_cursor;
    KFoldableBlocks m_foldRegions{this};
};

class KZybModuleWindows : public KCoreObjectVector<IKZybModuleWindows, IKZybModuleWindow>
{
public:
    IKJSProject* GetProject() override;
    IKZybModuleWindow* GetItem(int index) override { return At(index); }
    IKZybModuleWindow* FindById(int id) override;
    IKJSModuleBase* GetModule() override { return ParentAs<IKJSModuleBase>(*this); }
    IKZybModuleWindow* CreateWindow(bool silent) override;
};
