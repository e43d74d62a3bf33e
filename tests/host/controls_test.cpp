#include "form_test.h"

#include <QMap>

namespace {

using Controls = FormTest;

const QString kPlace = "Left Top Width Height ";
const QString kContainer =
    kPlace + "BackColor ForeColor Visible TabIndex TabStop WidthPolicy HeightPolicy Enabled ";
const QString kControl = kContainer + "AutoSize ";
const QString kLayout =
    kPlace
    + "Visible Enabled LayoutLeftMargin LayoutTopMargin LayoutRightMargin LayoutBottomMargin LayoutSpacing";
const QString kBorder = "BorderStyle BorderColor ";
const QString kButton = kControl + "Caption BackStyle WordWrap Accelerator ";
const QString kEdit = kControl + kBorder + "MaxLength TextAlign WordWrap BackStyle PasswordChar Text ";
const QString kList =
    "Text RowSource TopIndex ControlSource BoundColumn ColumnCount ColumnHeads ColumnWidths TextAlign ";

// The properties that each kind can read and write, apart from Value.
const QMap<QString, QString> kProperties = {
    {"Dialog", kPlace + "BackColor ForeColor BorderColor Caption StartUpPostion"},
    {"Frame", kContainer + kBorder + "Caption"},
    {"MultiPage", kContainer},
    {"Page", "Caption Visible Enabled"},
    {"HLayout", kLayout},
    {"VLayout", kLayout},
    {"HSpacer", kPlace + "WidthPolicy HeightPolicy"},
    {"VSpacer", kPlace + "WidthPolicy HeightPolicy"},
    {"PushButton", kButton},
    {"Label", kButton + kBorder + "TextAlign"},
    {"CheckBox", kButton + "ControlSource"},
    {"OptionButton", kButton + "ControlSource GroupName"},
    {"ToggleButton", kButton + "ControlSource TextAlign"},
    {"TextEdit", kEdit + "ControlSource"},
    {"RefEdit", kEdit},
    {"ComboBox", kControl + kBorder + kList + "ListRows ListWidth BackStyle MaxLength Accelerator"},
    {"ListBox", kContainer + kBorder + kList + "MultiSelect"},
    {"ScrollBar", kContainer + "Min Max SmallChange LargeChange Orientation ControlSource"},
    {"SpinBox", kContainer + "Min Max SmallChange ControlSource"},
};

// Gives every property another value, then answers those that did not keep theirs.
const char kChangeAll[] = R"(
    function Change(object, names) {
        const wanted = names.trim().split(" ").map((name, index) => [name,
            {boolean: !object[name], number: 20 + index, string: name}[typeof object[name]]]);
        for (const [name, value] of wanted)
            object[name] = value;
        return wanted.filter(([name, value]) => value === undefined || object[name] !== value).join();
    })";

const char kForm[] = R"(<form Caption="Order">
    <control kind="ListBox" name="List"/>
    <control kind="ComboBox" name="Combo"/>
    <control kind="TextEdit" name="Edit"/>
    <control kind="SpinBox" name="Spin" Value="150" Max="200"/>
    <control kind="OptionButton" name="Alone" Value="true"/>
    <control kind="Frame" name="Frame" Left="10" Top="20" Width="100" Height="50">
        <control kind="OptionButton" name="Yes" Value="true"/>
        <control kind="OptionButton" name="No"/>
        <control kind="MultiPage" name="Pages">
            <control kind="Page" name="First"/>
            <control kind="Page" name="Second"><control kind="Label" name="12" Caption="deep"/></control>
        </control>
    </control>
</form>)";

} // namespace

TEST_F(Controls, OfEveryKindKeepWhatIsWrittenToTheirProperties)
{
    QString form;
    for (const QString& kind : kProperties.keys())
        form += QString("<control kind='%1' name='A%1'><item>Text</item></control>").arg(kind);
    openForm("<form>" + form.toUtf8() + "</form>", kChangeAll);

    ASSERT_EQ(kProperties.size(), std::size(kControlKinds));
    for (const QString& kind : kProperties.keys()) {
        const QString object = kind == "Dialog" ? "Form1" : "Form1.Controls('A" + kind + "')";
        EXPECT_EQ(script(QString("Change(%1, '%2')").arg(object, kProperties[kind])), "") << kind;
        EXPECT_EQ(script(object + ".Name"), kind == "Dialog" ? "Form1" : "A" + kind);
        EXPECT_EQ(script(object + ".Name = 'x'"), "throws \"Name\"Readonly") << kind;
    }
    EXPECT_EQ(
        script("Change(Form1.ALabel.Font, 'Size Name Charset Strikethrough Bold Italic Weight Underline')"),
        "");
    EXPECT_EQ(script("[Form1.ALabel.Name, Form1.ALabel.Font.Name, Form1.Font.Bold]"), "ALabel,Name,false");
}

TEST_F(Controls, ConvertValuesAndRefuseWhatMakesNoSense)
{
    openForm(kForm);
    expectScripts({
        {"var edit = Form1.Edit; edit.Left = '15'; edit.Width = 'wide'; [edit.Left, edit.Width]", "15,0"},
        {"edit.BackColor = -1; edit.ForeColor = edit.BackColor; edit.ForeColor", "4294967295"},
        {"edit.Width = -1", refused("Width")},
        {"edit.Font = 1", refused("Font")},
        {"Form1.List.AutoSize", refused("AutoSize")},
        {"Form1.Spin.AutoSize = true", refused("AutoSize")},
        {"Form1.First.Index", refused("Index")},
        {"Form1.First.LayoutType = 1", refused("LayoutType")},
        {"Form1.Enabled", "true"},
        {"Form1.Enabled = false", refused("Enabled")},

        {"var frame = Form1.Frame, place = () => [frame.Left, frame.Top, frame.Width, frame.Height];"
         "frame.Move(30); place()",
         "30,20,100,50"},
        {"frame.Move(30, 40, 60); place()", "30,40,60,50"},
        {"frame.Move(30, undefined, 70, undefined); place()", "30,40,70,50"},
        {"frame.Move(1, 2, 3, -4)", refused("Move")},
        {"place()", "30,40,70,50"},
        {"frame.Move()", "throws Missing Arg1nX"},
        {"frame.ZOrder(7)", refused("ZOrder")},

        {"edit.Value = 12; edit.SetFocus(); edit.Text === '12'", "true"},
        {"Form1.Spin.Value", "150"},
        {"Form1.Spin.Value = 201", refused("Value")},
        {"Form1.Spin.Max = 7; Form1.Spin.Value", "7"},
        {"Form1.Pages.Value = 1; Form1.Pages.Value", "1"},
        {"Form1.Pages.Value = 2", refused("Value")},
        {"Form1.No.Value = 1; [Form1.Alone.Value, Form1.Yes.Value, Form1.No.Value]", "true,false,true"},
        {"Form1.Alone.GroupName = Form1.Yes.GroupName = 'g'; Form1.Yes.Value = true; Form1.Alone.Value",
         "false"},
    });
}

TEST_F(Controls, FillAndSelectInLists)
{
    openForm(kForm);
    expectScripts({
        {"var list = Form1.List, all = n => Array.from({length: n}, (_, row) => list.List(row));"
         "list.AddItem('a'); list.AddItem([4, 'e']); list.AddItem(['b', 'c'], 1); all(5)",
         "a,b,c,4,e"},
        {"list.AddItem('x', -1)", refused("AddItem")},
        {"list.AddItem(['x'], 6)", refused("AddItem")},
        {"list.AddItem(null)", refused("AddItem")},
        {"list.AddItem([['x']])", refused("AddItem")},
        {"list.AddItem(['f', {}, 'g'])", refused("AddItem")},
        {"list.AddItem([]); list.RemoveItem(3); all(5)", "a,b,c,e,f"},
        {"list.List(5)", refused("List")},
        {"list.RemoveItem(5)", refused("RemoveItem")},

        {"list.Value", "null"},
        {"list.Selected(0, true); list.Selected(2, true); [list.Selected(0), list.Selected(2), list.Text]",
         "0,1,c"},
        {"[list.Selected(2, undefined), list.Selected(2), list.List(2, undefined)]", "1,1,c"},
        {"list.List(2, 1, 'sea'); list.BoundColumn = 2; [list.List(2, 1), list.Value]", "sea,sea"},
        {"list.BoundColumn = 0; list.Value = 1; list.Text", "b"},
        {"list.Text = 'absent'", refused("Text")},
        {"list.MultiSelect = 1; list.Selected(4, 1); [list.Selected(1), list.Selected(4)]", "1,1"},
        {"list.Selected(1, 0); list.Text", "f"},
        {"list.Clear(); list.Selected(0, 1)", refused("Selected")},

        {"var combo = Form1.Combo; combo.AddItem('one'); combo.DropDown(); combo.Value = 'free'; combo.Text",
         "free"},
        {"combo.BoundColumn = 0; combo.Text = 'one'; combo.Value", "0"},
    });
}

TEST_F(Controls, AreTheSameObjectByEveryPath)
{
    openForm(kForm);
    expectScripts({
        {"Form1 === Form1", "true"},
        {"Form1.Controls(12).Caption", "deep"},
        {"Form1.Frame.Pages.Second[12] === Form1.Controls('12')", "true"},
        {"Form1.Yes.ZOrder(0); Form1.List.ZOrder(0); [Form1.Frame.Yes.Name, Form1.List.Name]", "Yes,List"},
        {"Form1.Controls('list')", "null"},
        {"Form1.Frame.List", "undefined"},
    });
}

TEST_F(Controls, OfTheHostDocumentAreGlobalsOfItsProject)
{
    auto& document = static_cast<KHostDocument&>(*openForm(kForm).GetHost());
    ASSERT_TRUE(document.AddControl(ControlKind::CheckBox, "Agreed"));
    ASSERT_TRUE(document.AddControl(ControlKind::Label, "Form1"));

    EXPECT_EQ(script("var first = Agreed; Agreed.Value = 1; [first === Agreed, Form1.Caption]"),
              "true,Order");
    project->ReleaseApiObjects();
    EXPECT_EQ(script("[first === Agreed, Agreed.Name, Agreed.Value]"), "false,Agreed,true");
    EXPECT_EQ(evaluate("typeof Agreed"), "undefined");
}

// The engine checks arguments and members first; another caller of the exported types may not.
TEST_F(Controls, RefuseCallsThatNoScriptCouldMake)
{
    openForm(kForm);
    ComPtr<IKZybControlsApi> form;
    ASSERT_EQ(dialog->GetControlsApi(form.put()), S_OK);
    JSApiArguments none;
    KJSVariant result;
    KJSVariant error;
    JSApiObject type;

    for (const auto& [typeId, member] : {std::pair(ScriptType::Dialog, ControlMember::Controls),
                                         {ScriptType::Dialog, ControlMember::ZOrder},
                                         {ScriptType::ListBox, ControlMember::AddItem},
                                         {ScriptType::ListBox, ControlMember::RemoveItem},
                                         {ScriptType::ListBox, ControlMember::Selected},
                                         {ScriptType::Font, ControlMember::FontBold}}) {
        JSTypeInfo info;
        ASSERT_TRUE(Query<IZYB>(&ide)->GetApiService()->GetTypeInfo(typeId, &info));
        JSApiGetter get = nullptr;
        JSApiSetter set = nullptr;
        JSApiMethod call = nullptr;
        info.getProperties(nullptr, {}, get, set, call, nullptr);
        EXPECT_EQ(call(false, {}, static_cast<int>(member), form.get(), none, result, &type, error),
                  ScriptError::NotSupported);
        EXPECT_EQ("throws " + error.ToQString(), refused(printable(FindControlMember(member)->name)));
    }
    EXPECT_EQ(KZybFrame::GetInMainThread(false, {}, kFirstExtensionMember, nullptr, result, &type, error),
              E_NOTIMPL);
    EXPECT_TRUE(FAILED(KZybDialog::GetInMainThread(false, {}, 9999, form.get(), result, &type, error)));
    EXPECT_TRUE(FAILED(
        KZybVSpacer::GetInMainThread(false, {}, kFirstExtensionMember, form.get(), result, &type, error)));
}

TEST_F(Controls, AreOfferedByCompletion)
{
    // So deep that following every path to a control would never end.
    QByteArray nested = "<control kind='ListBox' name='Inner'/>";
    for (int depth = 0; depth < 64; ++depth)
        nested = "<control kind='Frame' name='F" + QByteArray::number(depth) + "'>" + nested + "</control>";
    openForm(QByteArray(kForm).replace("</form>", nested + "</form>"));
    auto& document = static_cast<KHostDocument&>(*project->GetHost());
    document.AddControl(ControlKind::CheckBox, "Agreed");

    for (const auto& [typed, offered] : Cases{{"Form1.", "List"},
                                              {"Form1.", "Show"},
                                              {"Form1.List.", "AddItem"},
                                              {"Form1.Frame.Pages.", "Second"},
                                              {"Form1.Frame.Yes.", "GroupName"},
                                              {"Form1.F40.F3.Inner.", "Selected"},
                                              {"Agreed.", "Accelerator"}}) {
        IKJSModuleCode& module = codeModule(*project, 1);
        module.GetDocument()->SetPlainText(typed);
        int position = typed.size();
        QString prefix;
        CompletionList names;
        project->GetCodeAnalyzer()->GetMemberList(&module, &position, &prefix, &names,
                                                  CompletionFlag::Members);
        EXPECT_TRUE(names.contains(offered)) << typed << " offers " << names.keys().join(' ');
    }
}
