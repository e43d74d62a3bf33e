#include "command_test.h"
#include "form_test.h"
#include "installation.h"
#include "support/sink.h"

using testing::HasSubstr;

namespace {

using DialogModule = FormTest;

// As it is written, so that it can be found again in a stored file. It has something of every sort, also what
// the controls library does not understand.
const QByteArray kStoredForm = R"(
        <form Caption="&lt;&#x0A;&amp;#x41; é" Skin="dark">
            <control kind="ListBox" name="List" BackColor="4294967295" Left="-3" Width="-1">
                <Font Bold="true" Name="Serif" Slant="2" />
                <item Text=" a " />
                <item Text="b" Selected="true">
                    <cell Text="second" />
                </item>
            </control>
            <control kind="Frame" name="Frame">
                <control kind="CheckBox" name="Check" Value="true" />
                <control kind="Calendar" name="Unknown" />
            </control>
        </form>
        <resources size="1" />
)";
const QByteArray kFormFile = "<document><dlgmodule name='Form1'>" + kStoredForm + "</dlgmodule></document>";

struct Busy : IKNotifyFilter
{
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IKNotifyFilter>(this, iid, object);
    }
    bool OnNotify(zutNotify*) override { return true; }
};

} // namespace

TEST_F(DialogModule, KeepsEveryCharacterOfItsForm)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    openForm("<form Caption='" + mark + "a'><control kind='ListBox' name='List'><item>" + mark
             + "b</item></control></form>");
    const QByteArray saved = SaveProject(*project);
    EXPECT_TRUE(saved.contains("Caption=\"" + mark + "a\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Text=\"" + mark + "b\"")) << saved.toStdString();

    dialog->GetFormObject()->EditForm()->SetText(ControlMember::Caption, QString("c") + QChar(0xD800));
    IStream* stream = nullptr;
    EXPECT_EQ(project->SaveToStream(&stream), E_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(stream, nullptr);
}

// Where a form stores a text, "Ab" is read whole, or the damage is reported.
TEST_F(DialogModule, ReadsEveryTextOfItsFormWholeOrSaysWhyNot)
{
    // %1 stands for the text; what a save then writes for it.
    const std::pair<QByteArray, QByteArray> places[] = {
        {"<form Caption=\"%1\"/>", "Caption=\"Ab\""},
        {"<form><control kind='ListBox' name='List'><item Text=\"%1\"/></control></form>",
         "<item Text=\"Ab\""},
        {"<form><control kind='ListBox' name='List'><item>%1</item></control></form>", "<item Text=\"Ab\""},
        {"<form><control kind='ListBox' name='List'><item>%1<cell Text='c'/></item></control></form>",
         "<item Text=\"Ab\""},
        {"<form><control kind='ListBox' name='List'><item Text='x'><cell>%1</cell></item></control></form>",
         "<cell Text=\"Ab\""},
    };
    // Whether it is read whole; markup has no place in an attribute.
    const struct
    {
        QByteArray stored;
        bool whole;
        bool isMarkup;
    } ways[] = {
        {"Ab", true, false},         {"&#x41;b", true, false},     {"A<!-- c -->b", true, true},
        {"A<i>x</i>b", false, true}, {"A&#xDC00;b", false, false}, {"A\xC3\x62", false, false},
    };
    DocumentDamages heard;
    const Sink listener(host.ide(), [&](zutNotify& notify) {
        if (notify.id == NotifyId::DocumentDamaged)
            heard |= NotifyCast<NotifyId::DocumentDamaged>(notify).arg1;
    });
    // As the library stores it, with what it does not understand.
    openForm(kStoredForm);
    host.open("Again", SaveProject(*project));
    EXPECT_EQ(heard, DocumentDamages());

    for (const auto& [place, saved] : places) {
        for (const auto& [stored, whole, isMarkup] : ways) {
            // An item's elements are its cells.
            const bool isAttribute = place.contains("=\"%1\"");
            if (isMarkup && (isAttribute || (place.contains("<item>") && stored.contains("<i>"))))
                continue;
            const QByteArray form = QByteArray(place).replace("%1", stored);
            heard = {};
            openForm(form);
            EXPECT_EQ(heard, whole ? DocumentDamages() : DocumentDamages(DocumentDamage::TextAltered))
                << form.toStdString();
            if (whole) {
                EXPECT_THAT(SaveProject(*project).toStdString(), HasSubstr(saved.toStdString()))
                    << form.toStdString();
            }
        }
    }
}

TEST_F(DialogModule, StoresItsFormAsDesignedAndNotAsMacrosLeftIt)
{
    openForm(kStoredForm);
    EXPECT_EQ(
        script("var list = Form1.List; [list.Text, list.List(1, 1), list.Font.Bold, Form1.Check.Value]"),
        "b,second,true,true");
    script("list.Clear(); Form1.Caption = 'changed'");
    EXPECT_THAT(SaveProject(*project).toStdString(), HasSubstr(kStoredForm.toStdString()));

    const ScratchFolder folder;
    const QString file = folder.filePath("Form1.uf");
    dialog->GetFormObject()->EditForm()->GetControls()->Find(u"List")->SetNumber(ControlMember::Width, 80);
    ASSERT_EQ(project->ExportModule(Utf16(file), dialog.get()), ModuleFileResult::Done);
    const QByteArray edited = QByteArray(kStoredForm).replace("Width=\"-1\"", "Width=\"80\"");
    EXPECT_THAT(ReadFile(file).toStdString(), HasSubstr(edited.toStdString()));

    IKJSProject& other = open("function Main() { return Form1.List.Width; }");
    QString name;
    ASSERT_EQ(other.ImportModule(Utf16(file), &name), ModuleFileResult::Done);
    EXPECT_EQ(run(other), "80");
}

TEST_F(DialogModule, LoadsShowsAndReleasesItsForm)
{
    openForm("<window visible='true'/><form/>");
    EXPECT_EQ(dialog->ShowFormWith(1, 1), E_FAIL);
    EXPECT_EQ(dialog->ShowForm(), S_OK);
    EXPECT_TRUE(dialog->IsFormLoaded());
    EXPECT_FALSE(dialog->GetWindow()->IsVisible());
    EXPECT_EQ(dialog->QueryForm(), 0);
    for (const auto& [code, state] :
         {std::pair("Form1.Hide()", 1), {"Form1.Show(false)", 0}, {"Form1.Close()", 1}}) {
        script(code);
        EXPECT_EQ(dialog->QueryForm(), state) << code;
    }

    const ComPtr first = dialog->GetControlsApiObject();
    ComPtr<IKZybControlsApi> second;
    dialog->GetControlsApi(second.put());
    EXPECT_NE(first.get(), second.get());

    const ComPtr loaded =
        Query<IKZybControlObject>(Query<IKZybForm>(dialog->GetFormData())->GetControlObject());
    const ComPtr busy = nubo::KComObject<Busy>::Create();
    loaded->SetFilter(kFormBusyFilter, busy.get());
    dialog->SetModified(true);
    project->UnloadForms();
    EXPECT_TRUE(dialog->IsFormLoaded());
    loaded->RemoveFilter(kFormBusyFilter, busy.get());
    dialog->SetModified(true);
    EXPECT_FALSE(dialog->IsFormLoaded());
}

TEST_F(DialogModule, LeavesScriptsSafeWhenItsFormGoes)
{
    openForm("<form><control kind='Frame' name='Frame'><control kind='OptionButton' "
             "name='Yes'/></control></form>");
    script("var form = Form1, yes = form.Yes, font = yes.Font; yes.Caption = 'old'");
    project->UnloadForms();
    EXPECT_EQ(script("[form === Form1, yes.Caption, Form1.Yes.Caption]"), "false,old,");

    dialog->SetName(u"Renamed");
    EXPECT_EQ(script("[typeof Form1, Renamed.Name]"), "undefined,Renamed");

    dialog->Delete();
    dialog.reset();
    EXPECT_EQ(script("form.Show(); yes.Value = true; yes.ZOrder(0); [form.Frame.Yes.Value, font.Size, typeof "
                     "Renamed]"),
              "true,9,undefined");
}

TEST(FormCommand, KeepsAFormThatItCannotLoadWithoutTheControlsLibrary)
{
    const Installation bare;
    ASSERT_TRUE(QFile::remove(bare.filePath("lib/zodar/libzybcontrol.so")));
    bare.write("Form1.uf", kFormFile);
    bare.write("Code.js", "function Main() { return typeof Form1; }");

    EXPECT_THAT(bare.run("bin/zodar", {"pack", "Form1.uf", "Code.js", "--output", "project.xml"}),
                Prints(""));
    EXPECT_THAT(bare.read("project.xml").toStdString(), HasSubstr(kStoredForm.toStdString()));
    EXPECT_THAT(bare.run("bin/zodar", {"run", "project.xml"}), Prints("undefined\n"));
    EXPECT_THAT(RunZodar({"run", bare.filePath("project.xml")}), Prints("object\n"));
}

TEST(FormCommand, RunsTheExample)
{
    EXPECT_THAT(RunZodar({"run", SourcePath("examples/order.js"), SourcePath("examples/OrderForm.uf")}),
                Prints("New order: 3 medium for Ada, by tomorrow\n"));
}
