#include "command_test.h"
#include "form_test.h"
#include "host/event_source.h"
#include "support/sink.h"

namespace {

using HostEvents = HostTest;
using EventTable = FormTest;
using EventCommand = CommandTest;

} // namespace

TEST_F(HostEvents, RunTheHandlersOfEveryListeningProjectWithTheirArgumentsInOrder)
{
    const QString code =
        "function Application_SheetChange(sheet, range) { Debug.Print(`%1 ${sheet} ${range}`); }"
        "function application_NewWorkbook() { Debug.Print('another name'); }";
    IKJSProject& first = open(code.arg("first"));
    IKJSProject& second = open(code.arg("second"));
    addModule(host.open("Deaf", {}, DocumentEvent::OpenedWithoutEvents), {"Module1", code.arg("deaf")});

    KJSVariant sheet;
    sheet = u"Sheet1";
    KJSVariant range;
    range.SetI4(7);
    const VARIANT arguments[] = {sheet, range};
    KEventSource& events = *EventsOf(host.application());
    events.Raise("SheetChange", arguments);
    events.Raise("NewWorkbook");
    first.DisconnectEvents();
    events.Raise("SheetChange", arguments);
    host.close(second);
    events.Raise("SheetChange", arguments);
    EXPECT_EQ(output.join("").remove('\n'), "first Sheet1 7second Sheet1 7second Sheet1 7");
}

TEST_F(HostEvents, OfADocumentReachOnlyItsProjectWhichCanCancel)
{
    IKJSProject& cancels = open("function Workbook_BeforeClose(Cancel) { Cancel.value = !Cancel.value; }");
    IKJSProject& agrees = open("function Workbook_BeforeClose(Cancel) {}");
    EXPECT_FALSE(host.application().RaiseClosing(*cancels.GetHost()));
    EXPECT_TRUE(host.application().RaiseClosing(*agrees.GetHost()));
    EXPECT_TRUE(errors.empty());
}

TEST_F(HostEvents, SurviveAHandlerThatClosesTheProjects)
{
    const QString code = "function Application_NewWorkbook() { Debug.Print('closing'); }";
    const std::vector<ComPtr<IKJSProject>> projects{&open(code), &open(code)};
    const Sink closer(ide, [&](zutNotify& notify) {
        for (const ComPtr<IKJSProject>& project : projects) {
            if (notify.id == NotifyId::OutputText && !project->IsClosing())
                host.close(*project);
        }
    });
    EventsOf(host.application())->Raise("NewWorkbook");
    EXPECT_EQ(output.size(), 1);
}

TEST_F(EventCommand, RaisesTheDocumentsEventsAroundTheMacro)
{
    QByteArray code = "function Main() { return 'main'; }\nfunction Fail() { throw 1; }\n";
    for (const QByteArray name : {"Workbook_Open", "Workbook_BeforeClose", "Document_Open", "Document_Close"})
        code += "function " + name + "() { Debug.Print('" + name + "/' + arguments.length); }\n";
    folder.write("Code.js", code);

    EXPECT_THAT(zodar("run Code.js"), Prints("Workbook_Open/0\nmain\nWorkbook_BeforeClose/1\n"));
    EXPECT_THAT(zodar("run Code.js --app qel"), Prints("Document_Open/0\nmain\nDocument_Close/0\n"));
    EXPECT_THAT(zodar("run Code.js --app pdf"), Prints("main\n"));
    EXPECT_THAT(zodar("check Code.js"), Prints(""));
    EXPECT_THAT(zodar("run Code.js --macro Fail").out, Says("Workbook_BeforeClose"));
    EXPECT_FALSE(zodar("debug Code.js", "quit\n").out.contains("Workbook_BeforeClose"));

    folder.write("Throws.js", "function Workbook_Open() { throw Error('early'); }\nfunction Main() {}");
    EXPECT_THAT(zodar("run Throws.js"), FailsWith(1, "early"));
}

TEST_F(EventTable, FindsSignaturesByTheirWholeLiteralName)
{
    IKApiEventInfo& table = *ide.GetApiEventInfo();
    std::size_t count = 0;
    for (int kind = 0; kind <= static_cast<int>(ControlKind::RefEdit); ++kind)
        count += table.GetKindEvents(kind).size();
    EXPECT_EQ(count, 206);

    EXPECT_EQ(table.FindEventSignature(u"SheetChange", EventSourceKind::Spreadsheet), "SheetChange(Sh, rg)");
    for (const char16_t* name : {u"Sheet", u"sheetchange", u"Sheet.*", u"(", u""})
        EXPECT_EQ(table.FindEventSignature(name, EventSourceKind::Spreadsheet), "") << printable(name);
}

TEST_F(EventTable, KnowsTheHandlersOfTheHostTheFormsAndTheirControls)
{
    openForm("<form><control kind='HLayout' name='Row'><control kind='Frame' name='Frame'>"
             "<control kind='PushButton' name='Go_On'/></control></control></form>");
    static_cast<KHostDocument&>(*project->GetHost()).AddControl(ControlKind::CheckBox, "Agreed");

    IKApiEventInfo& table = *ide.GetApiEventInfo();
    EXPECT_EQ(table.FindObjectKind(u"Form1_Row", project), EventSourceKind::None);
    for (const char16_t* name : {u"Workbook_Open", u"Application_SheetChange", u"Form1_Initialize",
                                 u"Form1_Frame_Exit", u"Form1_Go_On_Click", u"Agreed_Change"})
        EXPECT_TRUE(table.IsEventHandler(name)) << printable(name);
    for (const char16_t* name :
         {u"Document_Open", u"Workbook_", u"Form1_Frame_Go_On_Click", u"Form1_Go_On_Change"})
        EXPECT_FALSE(table.IsEventHandler(name)) << printable(name);

    IKJSModuleCode& module = addModule(*project, {"Handlers", "// first"});
    EXPECT_EQ(module.CreateFunction(u"Open", u"Document"), E_FAIL);
    EXPECT_EQ(module.CreateFunction(u"Change", u"Form1_Go_On"), E_FAIL);
    EXPECT_EQ(module.CreateFunction(u"DblClick", u"Form1_Go_On"), S_OK);
    EXPECT_EQ(printable(module.GetCodeText()), "// first\nfunction Form1_Go_On_DblClick(cancel)\n{\n\n}\n");
    EXPECT_EQ(module.GetCursorLine(), 3);
}
