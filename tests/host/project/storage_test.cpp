#include "project_test.h"

#include "support/files.h"

#include <random>

#include <sys/stat.h>

namespace {

using ProjectDocument = ProjectTest;

// Opens documents as a host does, hearing how they were damaged.
class DamagedDocument : public ProjectTest
{
protected:
    ~DamagedDocument() override
    {
        for (const ComPtr<KHostDocument>& document : m_documents) {
            ide.OnDocumentEvent(document.get(), DocumentEvent::Closed);
            document->Close();
        }
    }

    struct Opened
    {
        HRESULT result = E_FAIL;
        std::vector<DocumentDamages> heard;
        IKJSProject* project = nullptr;
    };

    Opened open(const QByteArray& stored)
    {
        Opened opened;
        const Sink listener(ide, [&](zutNotify& notify) {
            if (notify.id == NotifyId::DocumentDamaged) {
                opened.heard.push_back(NotifyCast<NotifyId::DocumentDamaged>(notify).arg1);
                EXPECT_EQ(notify.sender, ide.GetProjects()->GetItem(ide.GetProjects()->GetCount() - 1));
            }
        });
        const ComPtr document =
            m_documents.emplace_back(nubo::KComObject<KHostDocument>::Create("Stored", stored));
        document->Init(&host.application());
        opened.result = ide.OnDocumentEvent(document.get(), DocumentEvent::Opened);
        opened.project = ide.GetProjects()->GetItemById(document.get());
        return opened;
    }

private:
    std::vector<ComPtr<KHostDocument>> m_documents;
};

class ModuleFile : public ProjectTest
{
protected:
    ModuleFileResult import(const QString& fileName, const QByteArray& content, QString name = {})
    {
        return project.ImportModule(Utf16(folder.write(fileName, content)), &name);
    }

    ScratchFolder folder;
};

} // namespace

TEST_F(ProjectDocument, IsWrittenAsItWasRead)
{
    const QByteArray stored = R"(<?xml version="1.0" encoding="UTF-8" ?>
<document version="2.0">
    <name>Büro</name>
    <property desc="a &lt; b" lock="true" password=")"
                              "\x80\xF0"
                              R"(" />
    <activemodule>7</activemodule>
    <codemodule name="First" id="3">
        <window cursorpos="0" actived="true" visible="true" />
        <codetext></codetext>
    </codemodule>
    <codemodule name="Second" id="7">
        <window cursorpos="4" actived="true" visible="false" />
        <window cursorpos="9" actived="false" visible="true" />
        <codetext>  function f() {&#x0A;&#x09;a = &quot;😀 &amp;#x41; &amp; &lt;b&gt;&quot;;&#x0A;&#x0A;}</codetext>
        <breakpoints linenumber="1" condition="a &gt; 1" breakpointStatus="enable" />
        <breakpoints linenumber="3" condition="" breakpointStatus="disable" />
        <bookmarks linenumber="2" />
    </codemodule>
    <functionsdata>
        <functiondata name="f">
            <shortcut>k</shortcut>
            <description>Does it</description>
        </functiondata>
    </functionsdata>
    <extention owner="other">
        <item>kept <b>as</b> it was</item>
    </extention>
</document>
)";
    IKJSProject& loaded = host.open("Stored", stored);
    EXPECT_EQ(SaveProject(loaded).toStdString(), stored.toStdString());
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_EQ(TextOf(*loaded.GetActiveModule()), "  function f() {\n\ta = \"😀 &#x41; & <b>\";\n\n}");
}

TEST_F(ProjectDocument, SavesMarksWhereTheirLinesHaveGone)
{
    IKJSModuleCode& module = addModule("a\nb\nc\nd");
    module.GetDocument()->FindBlockByNumber(1).setBreakPoint(BreakPointStatus::Enabled, true, "x");
    {
        // The number of lines stays the same.
        const EditBlock both{KTextCursor(module.GetDocument())};
        module.InsertTextAtLine(0, "new");
        module.DeleteLines(3, 1);
    }
    IKJSProject& loaded = host.open("Stored", SaveProject(project));
    const KTextBlock line =
        Query<IKJSModuleCode>(loaded.GetActiveModule())->GetDocument()->FindBlockByNumber(2);
    EXPECT_EQ(line.text(), "b");
    EXPECT_EQ(line.breakPointCondition(), "x");
}

TEST_F(ProjectDocument, KeepsFunctionDataForFunctionsThatComeLater)
{
    IKJSProject& loaded = host.open("Stored", R"(<document>
        <codemodule name="A" id="1"><codetext>function f() {}</codetext></codemodule>
        <functionsdata>
            <functiondata name="f"><shortcut>k</shortcut><description>Now</description></functiondata>
            <functiondata name="later"><description>Soon</description></functiondata>
        </functionsdata></document>)");
    EXPECT_FALSE(SaveProject(loaded).contains("Soon"));

    Query<IKJSModuleCode>(loaded.GetActiveModule())->GetDocument()->SetPlainText("function later() {}");
    loaded.SetFunctionDescription(u"f", nullptr);
    const QByteArray saved = SaveProject(loaded);
    EXPECT_TRUE(saved.contains("<description>Soon</description>"));
    EXPECT_FALSE(saved.contains("Now"));

    // Taking the description away takes the shortcut with it.
    Query<IKJSModuleCode>(loaded.GetActiveModule())->GetDocument()->SetPlainText("function f() {}");
    EXPECT_EQ(loaded.GetFunctionShortcut(loaded.GetFunctions()->FindByName(u"f")), nullptr);
}

TEST_F(ProjectDocument, IsReadTolerantly)
{
    IKJSProject& loaded = host.open("Stored", R"(<other><name>a/b</name><activemodule>9</activemodule><!-- -->
        <codemodule name="A" id="x">
            <breakpoints linenumber="0" breakpointStatus="enable"/>
            <breakpoints linenumber="0" breakpointStatus="disable"/>
            <breakpoints linenumber="1" breakpointStatus="Enable"/>
            <breakpoints linenumber="9" breakpointStatus="enable"/>
            <bookmarks linenumber="-1"/>
            <codetext>a&#10;b</codetext>
        </codemodule>
        <unknown/><codemodule name="A"/><codemodule name="cut off)");

    EXPECT_EQ(printable(loaded.GetName()), "Project");
    EXPECT_THAT(NamesOf(loaded.GetModules()), ElementsAre("A", "Module2", "Module3"));
    IKZybCodeDocument& text = *Query<IKJSModuleCode>(loaded.GetActiveModule())->GetDocument();
    EXPECT_EQ(text.FirstBlock().breakPointStatus(), BreakPointStatus::Disabled);
    EXPECT_THAT(text.GetEnabledBreakPoints(), IsEmpty());
    EXPECT_THAT(text.GetBookMarks(), IsEmpty());

    EXPECT_TRUE(SaveProject(host.open("Unusable", "no XML")).isNull());
}

TEST_F(DamagedDocument, IsOpenedWithWhatCouldBeReadAndReported)
{
    using enum DocumentDamage;
    const struct
    {
        QByteArray stored;
        DocumentDamages damage;
        QStringList modules;
    } cases[] = {
        {"no XML", NotXml, {"Module1"}},
        {"\x89PNG\r\n\x1A\n", NotXml, {"Module1"}},
        {R"(<document version="2.0"><codemodule name="A" id="1"><codetext>a();</codetext></codemodule>
            <codemodule name="B" id="2"><codetext>b)",
         CutShort,
         {"A", "B"}},
        {R"(<document version="3.0"><codemodule name="A" id="1"/></document>)", UnknownVersion, {"A"}},
        {R"(<document version="2.0"><codemodule name="A" id="1"/></document)", CutShort, {"A"}},
        {R"(<document version="2.0"><codemodule name="A" id="1"/></document>)", {}, {"A"}},
        {"", {}, {"Module1"}},
        {"  \n", {}, {"Module1"}},
        {R"(<other version="2.0"><codemodule name="A" id="1"/></other>)", ForeignRoot, {"A"}},
        {R"(<document version="2.0"><codemodule name="A" id="1"/><future/></document>)",
         UnknownElement,
         {"A"}},
        {R"(<document version="2.0"><codemodule name="A" id="1"/></document><document/>)",
         OutsideRoot,
         {"A"}},
        {R"(<document version="2.0"><codemodule name="A" id="1"/></document> lost <document/>)",
         OutsideRoot,
         {"A"}},
        {QByteArray(R"(<document version="2.0"><codemodule name="A" id="1"/></document>)") + '\0' + "<a/>",
         OutsideRoot,
         {"A"}},
        {R"(<document version="2.0"><codemodule name="A" id="1"/></document><!-- kept -->)", {}, {"A"}},
        {R"(<?xml version="1.0"?><!DOCTYPE document [<!ENTITY a "<codemodule name='B' id='2'/>"> <!-- ]> -->
            <!ENTITY b 'x]>'>]><document version="2.0"><codemodule name="A" id="1"/>&a;</document>)",
         DocumentType | TextAltered,
         {"A"}},
        {R"(<!DOCTYPE document><other><future/></other>)",
         DocumentType | ForeignRoot | UnknownElement,
         {"Module1"}},
        {R"(<!DOCTYPE document [<!ENTITY a "b">]><document version="2.0"><codemodule name="A" id="1"/>)",
         DocumentType | CutShort,
         {"A"}},
        // What lies too deep is left out, and what follows it is read.
        {R"(<document version="2.0"><codemodule name="A" id="1"/><deep>)" + QByteArray("<a>").repeated(1000)
             + QByteArray("</a>").repeated(1000) + R"(</deep><codemodule name="B" id="2"/></document>)",
         UnknownElement | ContentLeftOut,
         {"A", "B"}},
        {R"(<document version="2.0"><codemodule name="A" id="1"/>)" + QByteArray("<a>").repeated(100'000),
         UnknownElement | ContentLeftOut | CutShort,
         {"A"}},
        {R"(<document version="2.0"><codemodule name="A" id="1"><window cursorpos="0">)"
             + QByteArray("<a b='>'><!-- </a> --><b/>").repeated(300) + QByteArray("</a>").repeated(300)
             + R"(</window><codetext>a();</codetext></codemodule><codemodule name="B" id="2"/></document>)",
         ContentLeftOut,
         {"A", "B"}},
    };
    for (const auto& [stored, damage, names] : cases) {
        const Opened opened = open(stored);
        EXPECT_EQ(opened.result, damage ? S_DOCUMENT_DAMAGED : S_OK) << stored.toStdString();
        EXPECT_EQ(opened.heard, damage ? std::vector{damage} : std::vector<DocumentDamages>())
            << stored.toStdString();
        ASSERT_NE(opened.project, nullptr);
        EXPECT_EQ(NamesOf(opened.project->GetModules()), names) << stored.toStdString();
    }
}

TEST_F(DamagedDocument, NeverExpandsAnEntity)
{
    const Opened opened = open(R"(<?xml version="1.0"?><!DOCTYPE document [<!ENTITY e "&#60;b&#62;">]>
        <document version="2.0"><codemodule name="A" id="1"><codetext>&e;</codetext></codemodule></document>)");
    EXPECT_EQ(opened.heard, std::vector<DocumentDamages>{DocumentDamage::DocumentType});
    EXPECT_EQ(TextOf(*opened.project->GetModules()->GetItem(0)), "&e;");
}

TEST_F(DamagedDocument, GivesModulesThatCannotBeToldApartANameAndAnIdOfTheirOwn)
{
    const Opened opened = open(R"(<document version="2.0"><activemodule>1</activemodule>
        <codemodule name="M" id="1"><codetext>first();</codetext></codemodule>
        <codemodule name="m" id="1"><codetext>second();</codetext></codemodule>
        <dlgmodule name="a:b" id="2"/>
        <codemodule name=" " id="4"><codetext>third();</codetext></codemodule>
        <codemodule name="Fine" id="5"/></document>)");

    using enum DocumentDamage;
    EXPECT_EQ(opened.result, S_DOCUMENT_DAMAGED);
    EXPECT_EQ(opened.heard, std::vector{ModuleRenamed | ModuleRenumbered});
    IKJSModules& loaded = *opened.project->GetModules();
    EXPECT_THAT(NamesOf(&loaded), ElementsAre("M", "Module2", "UserForm1", "Module3", "Fine"));
    QStringList ids;
    QStringList texts;
    for (int index = 0; IKJSModuleBase* const module = loaded.GetItem(index); ++index) {
        ids.append(QString::number(module->GetId()));
        if (module->GetType() == ModuleType::Code)
            texts.append(TextOf(*module));
    }
    EXPECT_THAT(ids, ElementsAre("1", "2", "3", "4", "5"));
    EXPECT_THAT(texts, ElementsAre("first();", "second();", "third();", ""));
    EXPECT_EQ(opened.project->GetActiveModule(), loaded.GetItem(0));

    // What was mended is stored so, and opens cleanly.
    EXPECT_EQ(open(SaveProject(*opened.project)).result, S_OK);
}

// Every text that a project stores, set to the same.
void SetEveryText(IKJSProject& project, const QString& text)
{
    const ComPtr code = Query<IKJSModuleCode>(project.GetModules()->AddModule(ModuleType::Code, false));
    code->GetDocument()->SetPlainText(text + "\nfunction f() {}");
    code->GetDocument()->FindBlockByNumber(0).setBookMarkStatus(BookMarkStatus::Set);
    code->GetDocument()->FindBlockByNumber(1).setBreakPoint(BreakPointStatus::Disabled, true, text);
    if (CheckName(text))
        NameModule(*code, text);
    project.GetProperty()->description = text;
    project.SetFunctionDescription(u"f", Utf16(text));
    project.SetFunctionShortcut(project.GetFunctions()->FindByName(u"f"), Utf16(text));
}

QStringList EveryText(IKJSProject& project)
{
    const ComPtr code = Query<IKJSModuleCode>(project.GetModules()->GetItem(0));
    IKJSFunction* const function = project.GetFunctions()->FindByName(u"f");
    return {printable(code->GetName()),
            TextOf(*code),
            code->GetDocument()->FindBlockByNumber(1).breakPointCondition(),
            project.GetProperty()->description,
            printable(project.GetFunctionDescription(function)),
            printable(project.GetFunctionShortcut(function))};
}

TEST_F(ProjectDocument, KeepsEveryCharacter)
{
    QString everyUnit;
    for (char32_t code = 0; code <= QChar::LastValidCodePoint; code += code < 0x10000 ? 1 : 0x3FF) {
        if (!QChar::isSurrogate(code))
            everyUnit += QString::fromUcs4(&code, 1);
    }
    const QChar mark(QChar::ByteOrderMark);
    for (const QString& text : {everyUnit, QString(mark) + "x", QString(2, mark) + "x", QString(mark),
                                " \t" + QString(mark), QString("\r\n\r") + QChar(0) + "\U0001F600"}) {
        IKJSProject& saved = host.open("Stored", {}, DocumentEvent::OpenedBare);
        SetEveryText(saved, text);
        const QByteArray stored = SaveProject(saved);
        IKJSProject& loaded = host.open("Stored", stored);
        EXPECT_EQ(EveryText(loaded), EveryText(saved)) << text.left(10);
        EXPECT_EQ(SaveProject(loaded), stored) << text.left(10);
    }
}

TEST_F(ProjectDocument, RefusesToSaveATextThatItCannotHold)
{
    using Change = std::function<void(IKJSProject&, IKJSModuleCode&, const QString&)>;
    const std::pair<const char*, Change> changes[] = {
        {"module name", [](auto&, auto& code, auto& text) { NameModule(code, text); }},
        {"code", [](auto&, auto& code, auto& text) { code.InsertTextAtLine(0, text); }},
        {"condition",
         [](auto&, auto& code, auto& text) {
             code.GetDocument()->FindBlockByNumber(1).setBreakPoint(BreakPointStatus::Disabled, true, text);
         }},
        {"project description",
         [](auto& saved, auto&, auto& text) { saved.GetProperty()->description = text; }},
        {"function description",
         [](auto& saved, auto&, auto& text) { saved.SetFunctionDescription(u"f", Utf16(text)); }},
        {"shortcut",
         [](auto& saved, auto&, auto& text) {
             saved.SetFunctionShortcut(saved.GetFunctions()->FindByName(u"f"), Utf16(text));
         }},
    };
    for (const QString& text : {QString("a") + QChar(0xD800), QString(QChar(0xDC00)),
                                QString(QChar(0xDE00)) + QChar(0xD83D) + "b"}) {
        for (const auto& [kind, change] : changes) {
            IKJSProject& refused = host.open("Stored", {}, DocumentEvent::OpenedBare);
            SetEveryText(refused, "a");
            change(refused, *Query<IKJSModuleCode>(refused.GetModules()->GetItem(0)), text);
            IStream* stream = nullptr;
            EXPECT_EQ(refused.SaveToStream(&stream), E_NO_UNICODE_TRANSLATION) << kind;
            EXPECT_EQ(stream, nullptr) << kind;
            EXPECT_TRUE(refused.IsModified()) << kind;
        }
    }
}

TEST_F(ProjectDocument, IsSavedOnlyIntoAStreamOfItsOwn)
{
    addModule("a();");
    ComPtr<IStream> earlier = CreateMemoryStream("kept");
    IStream* given = earlier.get();
    EXPECT_EQ(project.SaveToStream(&given), E_INVALIDARG);
    EXPECT_EQ(given, earlier.get());
    EXPECT_EQ(ReadWholeStream(*earlier), "kept");
    EXPECT_TRUE(project.IsModified());

    IStream* saved = nullptr;
    EXPECT_EQ(project.SaveToStream(&saved), S_OK);
    ASSERT_NE(saved, nullptr);
    saved->Release();
    EXPECT_EQ(project.SaveToStream(nullptr), E_POINTER);
}

TEST_F(ModuleFile, CarriesAModuleOutAndInAgain)
{
    IKJSModuleCode& module = addModule("a();\n\tb();");
    const QString path = folder.filePath("out.js");
    EXPECT_EQ(project.ExportModule(Utf16(path), &module), ModuleFileResult::Done);
    EXPECT_EQ(ReadFile(path), "Attribute Module_Name = \"Module1\"\na();\n\tb();");

    QString name;
    EXPECT_EQ(project.ImportModule(Utf16(path), &name), ModuleFileResult::Done);
    EXPECT_EQ(name, "Module1");
    EXPECT_EQ(TextOf(*modules.FindByName(u"Module11")), TextOf(module));

    EXPECT_EQ(project.ExportModule(Utf16(folder.filePath("no/folder.js")), &module),
              ModuleFileResult::FileUnusable);
    EXPECT_EQ(project.ImportModule(Utf16(folder.filePath("none.js")), &name), ModuleFileResult::FileMissing);
    EXPECT_EQ(module.LoadFromFile(folder.path()), ModuleFileResult::FileUnusable);

    // Nobody writes to it, and nobody waits for that.
    const QString pipe = folder.filePath("pipe.js");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe), 0600), 0);
    EXPECT_EQ(project.ImportModule(Utf16(pipe), &name), ModuleFileResult::FileUnusable);
    EXPECT_EQ(project.InsertFileText(Utf16(pipe), &module, &name), ModuleFileResult::FileUnusable);
}

TEST_F(ModuleFile, IsNotWrittenWithATextThatUtf8CannotHold)
{
    const QString path = folder.write("out.js", "old");
    IKJSModuleCode& module = addModule(QString("a") + QChar(0xD800));
    EXPECT_EQ(project.ExportModule(Utf16(path), &module), ModuleFileResult::TextUnwritable);
    NameModule(module, QString(QChar(0xDC00)) + "b");
    module.GetDocument()->SetPlainText("a");
    EXPECT_EQ(project.ExportModule(Utf16(path), &module), ModuleFileResult::TextUnwritable);
    EXPECT_EQ(ReadFile(path), "old");
}

TEST_F(ModuleFile, StaysAsItWasWhenTheDiskIsFull)
{
    IKJSModuleCode& module = addModule("a();");
    const QString path = folder.write("out.js", "old");

    const ModuleFileResult result = [&] {
        const FileSizeLimit full(8);
        return project.ExportModule(Utf16(path), &module);
    }();

    EXPECT_EQ(result, ModuleFileResult::FileUnusable);
    EXPECT_EQ(ReadFile(path), "old");
}

TEST_F(ModuleFile, IsNamedByItsHeaderOrElseByTheCaller)
{
    const struct
    {
        const char* content;
        const char* name;
        const char* text;
    } cases[] = {
        {"a\n\tAttribute Module_Name=\" My Tools \"\nb", "My Tools", "a\nb"},
        {"a", "Given", "a"},
        {"Attribute Module_Name = \"X\"\r\na\r\n", "X", "a\n"},
        {"Attribute Module_Name = \"a/b\"\na", "Module1", "a"},
    };
    for (const auto& [content, name, text] : cases) {
        SaveProject(project);
        ASSERT_EQ(import("in.js", content, "Given"), ModuleFileResult::Done) << content;
        EXPECT_THAT(NamesOf(&modules), ElementsAre(name));
        EXPECT_EQ(TextOf(*modules.GetItem(0)), text);
        EXPECT_TRUE(project.IsModified());
        modules.GetItem(0)->Delete();
    }

    EXPECT_EQ(import("in.js", "Attribute Module_Name = \"\"\na"), ModuleFileResult::NameEmpty);
    EXPECT_EQ(import("in.uf", "a();"), ModuleFileResult::NoDialogInFile);
    const QByteArray dialog = "<document><dlgmodule name='Form'/></document>";
    EXPECT_EQ(import("in.txt", dialog), ModuleFileResult::Done);
    EXPECT_EQ(import("in.uf", dialog), ModuleFileResult::NameTaken);
    EXPECT_THAT(NamesOf(&modules), ElementsAre("Form"));
}

// A form whose file could not all be read is imported with what could, and the caller hears so.
TEST_F(ModuleFile, SaysWhenAFormCouldNotAllBeRead)
{
    const std::pair<QByteArray, ModuleFileResult> cases[] = {
        {"<document><dlgmodule name='A'><!-- kept --></dlgmodule></document>\n<!-- end -->\n",
         ModuleFileResult::Done},
        {"<document><dlgmodule name='B'>stray</dlgmodule></document>", ModuleFileResult::TextUnreadable},
        {"<!DOCTYPE d><document><dlgmodule name='C'/></document>", ModuleFileResult::TextUnreadable},
        {"<document><dlgmodule name='D'/></document><more/>", ModuleFileResult::TextUnreadable},
        {"<document><dlgmodule name='E'/>", ModuleFileResult::TextUnreadable},
        {"<document><dlgmodule name='F'/><dlgmodule", ModuleFileResult::TextUnreadable},
        {"<document><dlgmodule name='G'></dlgmodule></docu", ModuleFileResult::TextUnreadable},
        {"<document><dlgmodule name='H'/><dlgmodule name='I'/></document>", ModuleFileResult::TextUnreadable},
        {"<document><dlgmodule name='J'/>stray</document>", ModuleFileResult::TextUnreadable},
    };
    for (const auto& [content, result] : cases)
        EXPECT_EQ(import("in.uf", content), result) << content.toStdString();
}

TEST_F(ModuleFile, IsInsertedAtTheCursorUnlessItNamesAnotherModule)
{
    IKJSModuleCode& module = addModule("ad");
    addModule();
    module.SetCursorColumn(1);
    const auto insert = [&](const QByteArray& moduleName) {
        QString name;
        const QString path = folder.write("in.js", "Attribute Module_Name = \"" + moduleName + "\"\nb\nc");
        return project.InsertFileText(Utf16(path), &module, &name);
    };

    EXPECT_EQ(insert("Module2"), ModuleFileResult::NameTaken);
    EXPECT_EQ(insert("Module1"), ModuleFileResult::Done);
    EXPECT_EQ(TextOf(module), "ab\ncd");
    module.GetDocument()->Undo();
    EXPECT_EQ(TextOf(module), "ad");
}

// Every place where the reader takes a text, stored in every way that XML can split or encode one: the text
// is read whole, or the damage is reported.
TEST_F(DamagedDocument, ReadsEveryTextWholeOrSaysWhyNot)
{
    // Where a text is stored: %1 stands for it. An attribute holds no markup.
    struct Place
    {
        const char* name;
        const char* element; // whose content the text is; none for an attribute
        QString (*read)(IKJSProject&);
    };
    const Place places[] = {
        {"codetext", "codetext", [](IKJSProject& read) { return TextOf(*read.GetModules()->GetItem(0)); }},
        {"name", "name", [](IKJSProject& read) { return printable(read.GetName()); }},
        {"shortcut", "shortcut",
         [](IKJSProject& read) {
             return printable(read.GetFunctionShortcut(read.GetFunctions()->FindByName(u"f")));
         }},
        {"description", "description",
         [](IKJSProject& read) {
             return printable(read.GetFunctionDescription(read.GetFunctions()->FindByName(u"f")));
         }},
        {"module", nullptr,
         [](IKJSProject& read) { return printable(read.GetModules()->GetItem(0)->GetName()); }},
        {"desc", nullptr, [](IKJSProject& read) { return read.GetProperty()->description; }},
        {"condition", nullptr,
         [](IKJSProject& read) {
             return Query<IKJSModuleCode>(read.GetModules()->GetItem(0))
                 ->GetDocument()
                 ->FindBlockByNumber(0)
                 .breakPointCondition();
         }},
    };
    // How the text "Ab" is stored; the whole text that it reads as, or none when the damage must be reported.
    struct Way
    {
        const char* name;
        QByteArray stored;
        std::optional<QString> whole;
        bool isMarkup = false;
        QByteArray encoding = {};
    };
    const QString latin = QString("A") + QChar(0xE9) + QChar(0xFC) + "b";
    const Way ways[] = {
        {"as it is", "Ab", "Ab"},
        {"a reference", "&#x41;&#98;", "Ab"},
        {"a comment", "A<!-- c -->b", "Ab", true},
        {"a processing instruction", "A<?pi x?>b", "Ab", true},
        {"a CDATA section", "A<![CDATA[&]]>b", "A&b", true},
        {"an element", "A<i>x</i>b", std::nullopt, true},
        {"two CDATA sections", "<![CDATA[A]]> <![CDATA[b]]>", std::nullopt, true},
        {"a comment first", " <!-- c -->Ab", std::nullopt, true},
        {"markup that is not XML", "A< x >b", std::nullopt, true},
        {"two elements", "A</%2><%2>b", std::nullopt, true},
        {"a reference to no character", "A&#xD800;b", std::nullopt},
        {"a byte that is not UTF-8",
         "A\xFF"
         "b",
         std::nullopt},
        {"a declared encoding",
         "A\xE9\xFC"
         "b",
         latin, false, "ISO-8859-1"},
        {"an unknown encoding",
         "A\xE9\xFC"
         "b",
         std::nullopt, false, "x-none"},
    };
    const QByteArray document = R"(<?xml version="1.0" encoding="%E"?>
<document version="2.0"><name>%name</name><property desc="%desc" lock="false" password="" />
<codemodule name="%module" id="1"><codetext>%codetext</codetext>
<breakpoints linenumber="0" condition="%condition" breakpointStatus="disable" /></codemodule>
<functionsdata><functiondata name="f"><shortcut>%shortcut</shortcut>
<description>%description</description></functiondata></functionsdata></document>)";
    const std::pair<QByteArray, QByteArray> defaults[] = {
        {"%codetext", "function f() {}"},
        {"%name", "P"},
        {"%desc", "d"},
        {"%module", "M"},
        {"%condition", "c"},
        {"%shortcut", "k"},
        {"%description", "t"},
    };

    for (const Place& place : places) {
        for (const Way& way : ways) {
            if (way.isMarkup && !place.element)
                continue;
            QByteArray stored = document;
            stored.replace("%E", way.encoding.isEmpty() ? "UTF-8" : way.encoding);
            stored.replace("%" + QByteArray(place.name),
                           QByteArray(way.stored).replace("%2", place.element ? place.element : ""));
            for (const auto& [key, value] : defaults)
                stored.replace(key, value);
            const Opened opened = open(stored);
            const std::string row = std::string(place.name) + " as " + way.name;
            ASSERT_NE(opened.project, nullptr) << row;
            if (way.whole) {
                EXPECT_EQ(opened.result, S_OK) << row;
                EXPECT_EQ(place.read(*opened.project), *way.whole) << row;
            } else {
                EXPECT_EQ(opened.result, S_DOCUMENT_DAMAGED) << row;
                ASSERT_EQ(opened.heard.size(), 1u) << row;
                EXPECT_TRUE(opened.heard[0] & (DocumentDamage::TextAltered | DocumentDamage::ContentLeftOut))
                    << row;
            }
        }
    }
}

// The extension is kept as it was read, markup and all, in UTF-8; what it cannot keep is reported.
TEST_F(DamagedDocument, KeepsTheExtensionAsItWasOrSaysWhyNot)
{
    const struct
    {
        QByteArray encoding;
        QByteArray stored;
        QByteArray saved; // or none, when the damage must be reported
    } cases[] = {
        {"UTF-8", "A<!-- c --><i>x</i><![CDATA[&]]>b", "<item>A<!-- c --><i>x</i><![CDATA[&]]>b</item>"},
        {"UTF-8", " ", "<![CDATA[ ]]>"},
        {"ISO-8859-1", "A\xE9\xFC", "<item>A\xC3\xA9\xC3\xBC</item>"},
        {"UTF-8", "A\xFF", {}},
        {"UTF-8", "A&#xD800;", {}},
    };
    for (const auto& [encoding, stored, saved] : cases) {
        const Opened opened = open(R"(<?xml version="1.0" encoding=")" + encoding
                                   + R"("?><document version="2.0">)"
                                     R"(<codemodule name="M" id="1"><codetext>f();</codetext></codemodule>)"
                                     R"(<extention><item>)"
                                   + stored + "</item></extention></document>");
        ASSERT_NE(opened.project, nullptr) << stored.toStdString();
        EXPECT_EQ(opened.result, saved.isNull() ? S_DOCUMENT_DAMAGED : S_OK) << stored.toStdString();
        if (!saved.isNull()) {
            EXPECT_THAT(SaveProject(*opened.project).toStdString(), testing::HasSubstr(saved.toStdString()));
        }
    }
}

// A code text cut into random pieces, each stored as text or as a CDATA section, with comments and processing
// instructions between some: what opens without a word of damage is the text whole. Where every piece holds
// more than white space and no two pieces of markup meet, it opens so.
TEST_F(DamagedDocument, ReadsARandomlyCutTextWholeOrSaysWhyNot)
{
    std::mt19937 random(33);
    // A code document takes "\r" for a line break.
    const QStringList units = {"a", "b", " ", "\t", "\n", "<", "&", "]", ">", "]]>", "\u00E9", "\U0001F600"};
    const auto pick = [&](int count) { return std::uniform_int_distribution(0, count - 1)(random); };
    for (int round = 0; round < 300; ++round) {
        QByteArray stored;
        QString text;
        bool mustBeWhole = true;
        bool lastWasMarkup = false;
        const int pieces = 1 + pick(4);
        for (int piece = 0; piece < pieces; ++piece) {
            QString part;
            for (int length = 1 + pick(4); length > 0; --length)
                part += units[pick(units.size())];
            // A line break and indentation beside a lone CDATA section lay the document out.
            if (part.startsWith('\n'))
                part.prepend(' ');
            const bool isSection = pick(3) == 0 && !part.contains("]]>");
            if (isSection) {
                stored += "<![CDATA[" + part.toUtf8() + "]]>";
            } else {
                for (const char32_t code : part.toUcs4()) {
                    const bool asReference = code == '&' || code == '<' || pick(4) == 0;
                    stored += asReference ? "&#x" + QByteArray::number(code, 16) + ";"
                                          : QString::fromUcs4(&code, 1).toUtf8();
                }
            }
            text += part;
            mustBeWhole &= !isSection && !part.trimmed().isEmpty();
            lastWasMarkup = false;
            if (piece + 1 < pieces && pick(2) == 0) {
                stored += pick(2) == 0 ? "<!-- c -->" : "<?p x?>";
                lastWasMarkup = true;
            }
        }
        mustBeWhole &= !lastWasMarkup;
        const Opened opened = open(R"(<document version="2.0"><codemodule name="M" id="1"><codetext>)"
                                   + stored + "</codetext></codemodule></document>");
        ASSERT_NE(opened.project, nullptr) << stored.toStdString();
        if (opened.result == S_OK) {
            EXPECT_EQ(TextOf(*opened.project->GetModules()->GetItem(0)), text) << stored.toStdString();
        } else {
            EXPECT_EQ(opened.heard, std::vector<DocumentDamages>{DocumentDamage::TextAltered})
                << stored.toStdString();
        }
        if (mustBeWhole) {
            EXPECT_EQ(opened.result, S_OK) << stored.toStdString();
        }
    }
}
