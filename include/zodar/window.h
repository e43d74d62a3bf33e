#pragma once

// The state behind the editor's windows. The editor draws them, and gives the metrics their meaning.
// Whatever these interfaces return is lent.

#include <zodar/core_interfaces.h>

#include <QString>

class KFoldableBlocks;
class KTextCursor;
struct IKJSModuleBase;
struct IKJSProject;

// The editor defines the values.
enum class ModuleWindowState : std::int32_t {};

// Refresh… asks the editor, which may write to `*value`, and stores what is there afterwards.
struct IKZybWindow
{
    virtual HRESULT GetCaption(QString* caption) = 0;
    virtual HRESULT SetCaption(QString caption) = 0;
    virtual HRESULT GetMetric1(int* value) = 0;
    virtual HRESULT RefreshMetric1(int* value) = 0;
    virtual HRESULT SetMetric1(int value) = 0;
    virtual HRESULT GetMetric2(int* value) = 0;
    virtual HRESULT RefreshMetric2(int* value) = 0;
    virtual HRESULT SetMetric2(int value) = 0;
    virtual HRESULT GetMetric3(int* value) = 0;
    virtual HRESULT RefreshMetric3(int* value) = 0;
    virtual HRESULT SetMetric3(int value) = 0;
    virtual HRESULT GetMetric4(int* value) = 0;
    virtual HRESULT RefreshMetric4(int* value) = 0;
    virtual HRESULT SetMetric4(int value) = 0;
    // A module window keeps 0 or 1, a view window the number it was given.
    virtual int IsVisible() = 0;
    virtual HRESULT SetVisible(int visible) = 0;
    virtual HRESULT SetVisibleSilently(int visible) = 0;

protected:
    ~IKZybWindow() = default;
};

// One editor window of a module. It hears the notifications of the module's code document. The window of a
// dialog module has a null cursor and no lines.
struct IKZybModuleWindow : IKCoreObject, IKZybWindow
{
    static constexpr IID kIid{"253D8634-294A-434E-8EAC-3063D54AEFB2"};

    virtual HRESULT Activate() = 0;
    // Puts the cursor at the start of the module's code document.
    virtual HRESULT AttachCursor() = 0;
    // From 1, within the module.
    virtual int GetId() = 0;
    virtual HRESULT SetId(int id) = 0;
    // Null once the window is closed.
    virtual IKJSModuleBase* GetModule() = 0;

    virtual KTextCursor* GetCursor() = 0;
    virtual HRESULT SetCursorPosition(int position) = 0;
    // This line counts from 1. All other lines, and all columns, count from 0.
    virtual HRESULT SetCursorLine(int line) = 0;
    virtual int GetCursorColumn() = 0;
    virtual HRESULT SetCursorColumn(int column) = 0;

    virtual int GetHiddenLineCount() = 0;
    // One line was hidden, or shows again.
    virtual HRESULT ChangeHiddenLineCount(bool hidden) = 0;
    virtual KFoldableBlocks* GetFoldableBlocks() = 0;
    virtual int GetVisibleLineCount() = 0;

    virtual HRESULT GetMetric5(int* value) = 0;
    virtual HRESULT RefreshMetric5(int* value) = 0;
    virtual HRESULT SetMetric5(int value) = 0;
    virtual HRESULT GetWindowState(ModuleWindowState* state) = 0;
    virtual HRESULT RefreshWindowState(ModuleWindowState* state) = 0;
    virtual HRESULT SetWindowState(ModuleWindowState state) = 0;

    virtual HRESULT GetSelection(int* startLine, int* startColumn, int* endLine, int* endColumn) = 0;
    // What lies beyond the text is drawn in. Fails for a negative number and for a start after the end.
    virtual HRESULT SetSelection(int startLine, int startColumn, int endLine, int endColumn) = 0;
    virtual HRESULT SendRequest316() = 0;
    virtual HRESULT SendRequest315() = 0;

protected:
    ~IKZybModuleWindow() override = default;
};

struct IKZybModuleWindows : IKCoreObjects
{
    static constexpr IID kIid{"212C15B1-42E7-4AC1-980E-D406BCA1C6C5"};

    virtual IKJSProject* GetProject() = 0;
    virtual IKZybModuleWindow* GetItem(int index) = 0;
    virtual IKZybModuleWindow* FindById(int id) = 0;
    virtual IKJSModuleBase* GetModule() = 0;
    // The new window's cursor is a copy of the current window's. Unless `silent`, it becomes the current one.
    virtual IKZybModuleWindow* CreateWindow(bool silent) = 0;

protected:
    ~IKZybModuleWindows() override = default;
};

// One of the editor's eight tool windows.
struct IKZybViewWindow : IKCoreObject, IKZybWindow
{
    static constexpr IID kIid{"754F9CDD-B273-4690-B8D9-F6DA1AA2EC51"};

    // 1 to 8.
    virtual int GetType() = 0;

protected:
    ~IKZybViewWindow() override = default;
};

struct IKZybViewWindows : IKCoreObjects
{
    static constexpr IID kIid{"45332D75-3F0E-40C5-9106-58E5CFE1CC07"};

    // The window of type `index` + 1.
    virtual IKZybViewWindow* GetItem(int index) = 0;

protected:
    ~IKZybViewWindows() override = default;
};
