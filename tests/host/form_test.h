#pragma once

#include "host_test.h"

// A test with a project that has the form "Form1".
class FormTest : public HostTest
{
protected:
    using Cases = std::vector<std::pair<QString, QString>>;

    // `form` is what the module's element holds in the project document.
    IKJSProject& openForm(const QByteArray& form, const QString& code = {})
    {
        project = &host.open("Test",
                             "<document><dlgmodule name='Form1' id='1'>" + form + "</dlgmodule></document>");
        dialog = Query<IKJSModuleDialog>(project->GetModules()->GetItem(0));
        addModule(*project, {"Module1", code + R"(
            function Evaluate(code) {
                try { return String((0, eval)(code)); } catch (error) { return "throws " + error.message; }
            })"});
        return *project;
    }

    // String() of the last statement's value, or "throws " and the message.
    QString script(const QString& code) { return run(*project, "Evaluate", {code}); }

    void expectScripts(const Cases& cases)
    {
        for (const auto& [code, expected] : cases)
            EXPECT_EQ(script(code), expected) << code;
    }

    static QString refused(const QString& member) { return "throws \"" + member + "\"Not support"; }

    IKJSProject* project = nullptr;
    ComPtr<IKJSModuleDialog> dialog;
};
