#include "host_test.h"

#include "host/macro_run.h"

class HostTest::Editor : public IKNotifyFilter
{
public:
    explicit Editor(HostTest& test) : m_test(test) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IKNotifyFilter>(this, iid, object);
    }

    bool OnNotify(zutNotify* notify) override
    {
        if (notify->id == NotifyId::OutputText) {
            m_test.output.append(BstrView(NotifyCast<NotifyId::OutputText>(*notify).arg1).toString());
        } else if (notify->id == NotifyId::EditorShown) {
            watchWindows();
        } else if (notify->id == NotifyId::ScriptException) {
            const auto& exception = NotifyCast<NotifyId::ScriptException>(*notify);
            note(*notify, exception.arg2->lineNumber, exception.arg2->startColumn,
                 BstrView(exception.arg1).toString());
        } else if (notify->id == NotifyId::DiagnosticViolated) {
            const auto& violation = *NotifyCast<NotifyId::DiagnosticViolated>(*notify).arg1;
            note(*notify, violation.start.line, violation.start.column,
                 "diagnostic " + QString::number(static_cast<int>(violation.code)));
        }
        return true;
    }

private:
    void watchWindows()
    {
        for (int index = 0; IKJSProject* const project = m_test.ide.GetProjects()->GetItem(index); ++index) {
            for (int each = 0; IKJSModuleBase* const module = project->GetModules()->GetItem(each); ++each) {
                if (module->GetWindow())
                    module->GetWindow()->SetFilter(IKJSIDE::kMainWindowFilter, this);
            }
        }
    }

    void note(const zutNotify& notify, int line, int column, const QString& text)
    {
        const ComPtr module = Query<IKJSModuleBase>(notify.sender);
        const QString place =
            module ? printable(module->GetName()) + QString(":%1:%2").arg(line + 1).arg(column + 1) : "";
        m_test.errors.push_back({place, text});
    }

    HostTest& m_test;
};

HostTest::HostTest(const ApplicationKind& kind) : host(kind)
{
    ide.SetFilter(IKJSIDE::kMainWindowFilter, nubo::KComObject<Editor>::Create(*this).get());
}

IKJSProject& HostTest::open(const std::vector<Source>& sources)
{
    IKJSProject& project = host.open("Test");
    for (const Source& source : sources)
        addModule(project, source);
    return project;
}

IKJSModuleCode& HostTest::addModule(IKJSProject& project, const Source& source)
{
    auto& module = static_cast<IKJSModuleCode&>(*project.GetModules()->AddModule(ModuleType::Code, false));
    EXPECT_TRUE(NameModule(module, source.module));
    module.GetDocument()->SetPlainText(source.code);
    return module;
}

IKJSModuleCode& HostTest::codeModule(IKJSProject& project, int index)
{
    return *Query<IKJSModuleCode>(project.GetModules()->GetItem(index));
}

QString HostTest::run(IKJSProject& project, const QString& macro, const QStringList& arguments)
{
    const ComPtr<IKJSFunction> function = project.GetFunctions()->FindByName(Utf16(macro));
    return function ? run(*function, arguments) : "error: no such macro";
}

QString HostTest::run(IKJSFunction& macro, const QStringList& arguments)
{
    const std::size_t earlierErrors = errors.size();
    const MacroResult result = RunMacroToEnd(ide, macro, arguments);
    if (errors.size() > earlierErrors)
        return "error: " + errors[earlierErrors].text;
    if (result.state != MacroResult::Done)
        return result.state == MacroResult::Failed ? "error: failed" : "error: never settles";
    return result.text.value_or("undefined");
}

QString HostTest::run(const QString& code)
{
    const ComPtr project(&open(code));
    QString result = run(*project);
    host.close(*project);
    return result;
}

void HostTest::expectAll(const std::vector<Case>& cases)
{
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(evaluate(code), expected) << code;
}

void HostTest::expectStrings(const std::vector<Case>& cases, const QString& prelude)
{
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(runBody(prelude + "return (async () => " + code + ")().then(String);"), expected) << code;
}
