/*
 * Builds one table from source kind to event signatures, first for the host's objects and then for
 * controls. Groups that several kinds share are written once and joined with a local operator+,
 * whose operand order becomes the order of the list. Host kinds and control kinds are int keys of
 * the same map and are written by assignment, so a number used by both would keep only the
 * control's events.
 */
#include "project/events/event_signatures.h"

#include <zodar/control_members.h>
#include <zodar/event_info.h>

namespace {

using Signatures = EventSignatures::mapped_type;

// Both lists are taken by value, so a named group such as `mouse` is copied and stays whole for
// the next sum. Only the local copy is emptied by the splice.
Signatures operator+(Signatures first, Signatures second)
{
    first.splice(first.end(), second);
    return first;
}

// The blanks in a signature are copied into new handlers as they stand.
// clang-format off
void addHostEvents(EventSignatures& events)
{
    // Shared by the spreadsheet application and the workbook, so both Application_SheetChange and
    // Workbook_SheetChange are handler names.
    const Signatures sheet{
        u"SheetActivate(Sh)", u"SheetBeforeDelete(Sh)", u"SheetBeforeDoubleClick(Sh, rg, cancel)",
        u"SheetBeforeRightClick(Sh, rg, cancel)", u"SheetCalculate(Sh)", u"SheetChange(Sh, rg)",
        u"SheetDeactivate(Sh)", u"SheetFollowHyperlink(Sh, Target)", u"SheetSelectionChange(Sh, Target)",
    };

    // FindEventSignature compares everything before the parenthesis with the event's name, so a
    // blank there would make the event unfindable.
    events[EventSourceKind::WordProcessor] = {
        u"DocumentBeforeClose(Doc, Cancel)", u"DocumentBeforePrint(Doc, Cancel)", u"DocumentChange()",
        u"DocumentOpen(Doc)", u"NewDocument(Doc)", u"Quit()", u"WindowActivate(Doc,  Wn)",
        u"WindowBeforeDoubleClick(Sel, Cancel)", u"WindowBeforeRightClick(Sel, Cancel)",
        u"WindowDeactivate(Doc,  Wn)", u"WindowSelectionChange( Sel)", u"WindowSize(Doc, Wn)",
        u"XMLSelectionChange(Sel, OldXMLNode, NewXMLNode, Reason)", u"XMLValidationError(XMLNode)",
    };
    events[EventSourceKind::Document] = {
        u"BuildingBlockInsert(Range, Name, Category, BlockType, Template)", u"Close()",
        u"ContentControlAfterAdd(NewContentControl, InUndoRedo)",
        u"ContentControlBeforeContentUpdate(ContentControl, Content)",
        u"ContentControlBeforeDelete(OldContentControl, InUndoRedo)",
        u"ContentControlBeforeStoreUpdate(ContentControl, Content)",
        u"ContentControlOnEnter(ContentControl)", u"ContentControlOnExit(ContentControl, Cancel)", u"New()",
        u"Open()", u"XMLAfterInsert(NewXMLNode, InUndoRedo)",
        u"XMLBeforeDelete(DeletedRange, OldXMLNode, InUndoRedo)",
    };
    events[EventSourceKind::Presentation] = {
        u"NewPresentation(pre)", u"PresentationOpen(pre)", u"PresentationBeforeClose(pre, Cancel)",
        u"PresentationBeforeSave(pre, Cancel)", u"PresentationSave(pre)", u"WindowActivate(pre, win)",
    };
    // A bare brace list cannot be an operand of +, hence the explicit Signatures around each one.
    events[EventSourceKind::Spreadsheet] = Signatures{u"NewWorkbook()"} + sheet + Signatures{
        u"WindowActivate(Wb, Wn)", u"WindowDeactivate(Wb, Wn)", u"WindowResize(Wb, Wn)",
        u"WorkbookActivate(Wb)", u"WorkbookAfterSave(Wb, Success)", u"WorkbookBeforeClose(Wb, Cancel)",
        u"WorkbookBeforePrint(Wb, Cancel)", u"WorkbookBeforeSave(Wb, SaveAsUI, Cancel)",
        u"WorkbookDeactivate(Wb)", u"WorkbookNewChart(Wb, Ch)", u"WorkbookNewSheet(Wb, Sh)",
        u"WorkbookOpen(wk)", u"DocumentThemeChange(wk)",
    };
    events[EventSourceKind::Workbook] = Signatures{
        u"Activate()", u"AfterSave(Success)", u"BeforeClose(Cancel)", u"BeforePrint(Cancel)",
        u"BeforeSave(SaveAsUI, Cancel)", u"Deactivate()", u"NewChart(Ch)", u"NewSheet(Sh)", u"Open()",
    } + sheet;
}
// clang-format on

void addControlEvents(EventSignatures& events)
{
    const Signatures clicks{u"Click()", u"DblClick(cancel)"};
    const Signatures mouse{u"MouseDown(btn, shift, x, y)", u"MouseUp(btn, shift, x, y)",
                           u"MouseMove(btn, shift, x, y)"};
    const Signatures keys{u"KeyUp(keycode, shift)", u"KeyDown(keycode, shift)", u"KeyPress(keyascii)"};
    const Signatures change{u"Change()"};
    const Signatures focus{u"Enter()", u"Exit(cancel)"};

    // Replaces what a kind had, so each kind belongs in one call only, with its whole list.
    const auto add = [&](std::initializer_list<ControlKind> kinds, const Signatures& signatures) {
        for (const ControlKind kind : kinds)
            events[static_cast<int>(kind)] = signatures;
    };
    using enum ControlKind;
    add({Dialog}, Signatures{u"Initialize()", u"Terminate()"} + clicks + mouse + keys);
    add({Label}, clicks + mouse);
    // No Click for these kinds, so DblClick is written out instead of taking `clicks`.
    add({TextEdit, RefEdit}, Signatures{u"DblClick(cancel)"} + mouse + keys + change + focus);
    // Eleven events for each kind: 2 clicks, 3 mouse, 3 keys, 1 change and 2 focus.
    add({ComboBox, ListBox, CheckBox, OptionButton, ToggleButton}, clicks + mouse + keys + change + focus);
    add({Frame, PushButton}, clicks + mouse + keys + focus);
    // Both click events carry the index as an extra first parameter here, so the shared group does
    // not fit.
    add({MultiPage}, Signatures{u"Click(index)", u"DblClick(index, cancel)"} + mouse + keys + change + focus);
    add({ScrollBar, SpinBox}, keys + change + focus);
}

} // namespace

EventSignatures MakeEventSignatures()
{
    // Layouts and spacers get no entry; GetKindEvents answers an empty list for them.
    EventSignatures events;
    addHostEvents(events);
    addControlEvents(events);
    return events;
}
