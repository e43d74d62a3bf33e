#pragma once

// Notifications: how the model tells the editor and the host what happened, and asks them questions.
//
//     Notify(*ide, NotifyId::ModuleRenamed, module);                          // sending
//     Notify<NotifyId::CodeDocBlockCountChanged>(*document, document, lines); // with arguments
//     lines = NotifyCast<NotifyId::CodeDocBlockCountChanged>(*notify).arg1;   // receiving
//
// A record lives on its sender's stack; nothing in it may be kept. A pointer to something writable is a
// question, and the sender reads what a receiver left there.

#include <com/bstr.h>
#include <zodar/core_interfaces.h>
#include <zodar/host_document.h>

#include <cstdint>
#include <tuple>

class KTextCursor;
struct V8ExceptionDetail;
enum class ModuleWindowState : std::int32_t;
namespace KJSLint {
struct SyntaxException;
}

enum class NotifyId : std::int32_t {
    // The object framework. The sender is the object or the item.
    ObjectInitialised = 14, // on its parent
    ItemAdded = 15,         // this and the other Item… on the collection
    ItemRemoved = 16,
    zutDestroy = 17, // on itself
    ItemActivated = 21,
    ItemDeactivated = 22,
    ItemSelected = 23,
    ItemDeselected = 24,
    ItemMoved = 206,

    // On the IDE root.
    EditorShownAtPause = 272,
    EditorShown = 273,
    RunBegins = 274,
    RunEnded = 275,
    RelayedRequest276 = 276,
    RelayedRequest277 = 277,
    ProjectOpened = 278,
    ProjectsAnnounced = 279,
    ModuleInserted = 280,
    OutputText = 281,
    OutputCleared = 282,
    ActiveModuleChanged = 283,
    ModuleChanged = 284,
    ModuleRenamed = 285,
    WindowVisibilityChanged = 286,
    ShowAtRequested = 287,
    HostRequest292 = 292,
    HostRequest293 = 293,
    CallFramesChanged = 294,
    CallFrameShown = 295,
    ProjectRenamed = 296,
    HandlersBlockedChanged = 297,
    ModuleWindowCreated = 298,
    ActiveWindowChanged = 299,
    ProjectLocked = 300,
    RecordingStarts = 302,
    NameRejected = 304,
    ProjectModeChanged = 305,
    RunRefusedByDocument = 306,
    EditorQuestion = 307,
    ExecutionDisabled = 308,
    WindowQuestion1 = 309,
    WindowQuestion2 = 310,
    WindowQuestion3 = 311,
    WindowQuestion4 = 312,
    WindowStateQuestion = 313,
    WindowQuestion5 = 314,
    WindowRequest315 = 315,
    WindowRequest316 = 316,
    WindowSelectionSet = 317,
    ViewQuestion1 = 318,
    ViewQuestion2 = 319,
    ViewQuestion3 = 320,
    ViewQuestion4 = 321,
    ViewVisibility = 322,
    MessageBox = 324,
    InputBox = 325,
    ConfirmLibraryLoad = 326,
    // While a project opens from a damaged document, before OnDocumentEvent answers S_DOCUMENT_DAMAGED. The
    // sender is the project.
    DocumentDamaged = 400,

    // On a module's window; an exception outside every module on the IDE root.
    ScriptException = 328,
    DiagnosticViolated = 329,

    // On a code document; the marks, the cursor and folding also on a module window.
    CodeDocChanged = 331,
    CodeDocMarkersChanged = 332,
    CodeDocUndoAvailable = 333,
    CodeDocRedoAvailable = 334,
    CodeDocUndoCommandAdded = 335,
    CodeDocModificationChanged = 336,
    CodeDocCursorPositionChanged = 337,
    CodeDocBlockCountChanged = 338,
    CodeDocContentsChanged = 339,
    CodeDocContentsChange = 340,
    CodeDocBlockChanged = 341,
    CodeDocFoldChanged = 342,
    CodeDocBlockInserted = 343,
    CodeDocBlockLengthChanged = 344,
    CodeDocBlockRemoved = 345,
};

struct zutNotify
{
    zutNotify(NotifyId notifyId, IKCoreObject* about) : id(notifyId), sender(about) {}
    virtual ~zutNotify() = default;

    NotifyId id;
    IKCoreObject* sender;
    std::int32_t reserved = 0;
};

template <class T1>
struct zutNotfiyArg1 : zutNotify
{
    using zutNotify::zutNotify;
    T1 arg1{};
};

template <class T1, class T2>
struct zutNotfiyArg2 : zutNotfiyArg1<T1>
{
    using zutNotfiyArg1<T1>::zutNotfiyArg1;
    T2 arg2{};
};

template <class T1, class T2, class T3>
struct zutNotfiyArg3 : zutNotfiyArg2<T1, T2>
{
    using zutNotfiyArg2<T1, T2>::zutNotfiyArg2;
    T3 arg3{};
};

template <class T1, class T2, class T3, class T4>
struct zutNotfiyArg4 : zutNotfiyArg3<T1, T2, T3>
{
    using zutNotfiyArg3<T1, T2, T3>::zutNotfiyArg3;
    T4 arg4{};
};

template <class T1, class T2, class T3, class T4, class T5>
struct zutNotfiyArg5 : zutNotfiyArg4<T1, T2, T3, T4>
{
    using zutNotfiyArg4<T1, T2, T3, T4>::zutNotfiyArg4;
    T5 arg5{};
};

template <class T1, class T2, class T3, class T4, class T5, class T6>
struct zutNotfiyArg6 : zutNotfiyArg5<T1, T2, T3, T4, T5>
{
    using zutNotfiyArg5<T1, T2, T3, T4, T5>::zutNotfiyArg5;
    T6 arg6{};
};

// The record that each notification travels in. Those not listed have no arguments.
template <NotifyId>
struct NotifyTraits
{
    using Record = zutNotify;
};

template <NotifyId id>
using NotifyRecord = typename NotifyTraits<id>::Record;

#define ZODAR_NOTIFY_RECORD(id, ...)                                                                         \
    template <>                                                                                              \
    struct NotifyTraits<NotifyId::id>                                                                        \
    {                                                                                                        \
        using Record = __VA_ARGS__;                                                                          \
    }

// clang-format off
ZODAR_NOTIFY_RECORD(ProjectOpened, zutNotfiyArg1<int>); // the active module's id, or -1
// The texts of OutputText, MessageBox, InputBox and ScriptException are BSTRs, which may hold zero units:
// BstrView reads them whole.
ZODAR_NOTIFY_RECORD(OutputText, zutNotfiyArg1<BSTR>);
ZODAR_NOTIFY_RECORD(WindowVisibilityChanged, zutNotfiyArg1<int>);
ZODAR_NOTIFY_RECORD(ShowAtRequested, zutNotfiyArg2<const char16_t*, const char16_t*>);
ZODAR_NOTIFY_RECORD(HandlersBlockedChanged, zutNotfiyArg1<int>);
ZODAR_NOTIFY_RECORD(ProjectModeChanged, zutNotfiyArg1<int>);
ZODAR_NOTIFY_RECORD(EditorQuestion, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(WindowQuestion1, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(WindowQuestion2, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(WindowQuestion3, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(WindowQuestion4, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(WindowStateQuestion, zutNotfiyArg1<ModuleWindowState*>);
ZODAR_NOTIFY_RECORD(WindowQuestion5, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(ViewQuestion1, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(ViewQuestion2, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(ViewQuestion3, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(ViewQuestion4, zutNotfiyArg1<int*>);
ZODAR_NOTIFY_RECORD(ViewVisibility, zutNotfiyArg1<int*>);
// Prompt, title (may be null), buttons, the chosen button.
ZODAR_NOTIFY_RECORD(MessageBox, zutNotfiyArg4<BSTR, BSTR, std::uint32_t, int*>);
// The answer (a new BSTR, which the sender frees), prompt, title, default text (each may be null), x, y.
ZODAR_NOTIFY_RECORD(InputBox, zutNotfiyArg6<BSTR*, BSTR, BSTR, BSTR, int, int>);
ZODAR_NOTIFY_RECORD(ConfirmLibraryLoad, zutNotfiyArg2<bool*, const char16_t*>); // the answer, the path
ZODAR_NOTIFY_RECORD(DocumentDamaged, zutNotfiyArg1<DocumentDamages>);
ZODAR_NOTIFY_RECORD(ScriptException, zutNotfiyArg2<BSTR, const V8ExceptionDetail*>);
ZODAR_NOTIFY_RECORD(DiagnosticViolated, zutNotfiyArg1<const KJSLint::SyntaxException*>);
ZODAR_NOTIFY_RECORD(CodeDocUndoAvailable, zutNotfiyArg1<bool>);
ZODAR_NOTIFY_RECORD(CodeDocRedoAvailable, zutNotfiyArg1<bool>);
ZODAR_NOTIFY_RECORD(CodeDocModificationChanged, zutNotfiyArg1<bool>);
ZODAR_NOTIFY_RECORD(CodeDocCursorPositionChanged, zutNotfiyArg2<KTextCursor*, bool>);
ZODAR_NOTIFY_RECORD(CodeDocBlockCountChanged, zutNotfiyArg1<int>);
ZODAR_NOTIFY_RECORD(CodeDocContentsChange, zutNotfiyArg3<int, int, int>); // position, removed, added
ZODAR_NOTIFY_RECORD(CodeDocFoldChanged, zutNotfiyArg1<bool>);
// These four carry a block index.
ZODAR_NOTIFY_RECORD(CodeDocBlockChanged, zutNotfiyArg1<int>);
ZODAR_NOTIFY_RECORD(CodeDocBlockInserted, zutNotfiyArg1<int>);
ZODAR_NOTIFY_RECORD(CodeDocBlockLengthChanged, zutNotfiyArg1<int>);
ZODAR_NOTIFY_RECORD(CodeDocBlockRemoved, zutNotfiyArg1<int>);
// clang-format on

#undef ZODAR_NOTIFY_RECORD

// A `Record` with its arguments, for whoever broadcasts it by other means than Notify().
template <class Record = zutNotify, class... Arguments>
Record MakeNotify(NotifyId id, IKCoreObject* sender, Arguments... arguments)
{
    Record record(id, sender);
    constexpr auto kCount = sizeof...(Arguments);
    [[maybe_unused]] const std::tuple values(arguments...);
    // clang-format off
    if constexpr (kCount > 0) record.arg1 = std::get<0>(values);
    if constexpr (kCount > 1) record.arg2 = std::get<1>(values);
    if constexpr (kCount > 2) record.arg3 = std::get<2>(values);
    if constexpr (kCount > 3) record.arg4 = std::get<3>(values);
    if constexpr (kCount > 4) record.arg5 = std::get<4>(values);
    if constexpr (kCount > 5) record.arg6 = std::get<5>(values);
    // clang-format on
    return record;
}

// Broadcasts a `Record` on `target`. False when a receiver stopped it.
template <class Record = zutNotify, class... Arguments>
bool Notify(IKCoreObject& target, NotifyId id, IKCoreObject* sender, Arguments... arguments)
{
    Record record = MakeNotify<Record>(id, sender, arguments...);
    return target.FireNotify(&record);
}

template <NotifyId id, class... Arguments>
bool Notify(IKCoreObject& target, IKCoreObject* sender, Arguments... arguments)
{
    return Notify<NotifyRecord<id>>(target, id, sender, arguments...);
}

// The arguments of a notification whose id is `id`.
template <NotifyId id>
NotifyRecord<id>& NotifyCast(zutNotify& notify)
{
    return static_cast<NotifyRecord<id>&>(notify);
}
