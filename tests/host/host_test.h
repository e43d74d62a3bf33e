#pragma once

#include "host/host.h"
#include "support/printers.h"

#include <zodar/zodar.h>

#include <gmock/gmock.h>

#include <QCoreApplication>

// What a script sees of a failure without a text of its own.
inline const QString kFailed = "error: Error: Function excute faild";

// A test inside the real host, with the real companions. In place of the terminal, an editor notes what it
// is told; to answer a question or a pause, put a Sink on `ide`.
class HostTest : public testing::Test
{
protected:
    struct Source
    {
        QString module;
        QString code;
    };

    explicit HostTest(const ApplicationKind& kind = kApplicationKinds[0]);

    // A new project, which becomes the active one.
    IKJSProject& open(const std::vector<Source>& sources);
    IKJSProject& open(const QString& code) { return open({Source{"Module1", code}}); }
    static IKJSModuleCode& addModule(IKJSProject& project, const Source& source);
    static IKJSModuleCode& codeModule(IKJSProject& project, int index = 0);

    // Runs a macro to its end. Answers its result as `zodar run` prints it ("undefined" for none), or
    // "error: " and the text of the first error that the run reported.
    QString run(IKJSProject& project, const QString& macro = "Main", const QStringList& arguments = {});
    QString run(IKJSFunction& macro, const QStringList& arguments = {});
    // The same for the macro Main of a project with only this code, which is then closed.
    QString run(const QString& code);
    // The same for the statements of an async Main, and for one expression in it.
    QString runBody(const QString& statements)
    {
        return run("async function Main() { " + statements + "\n}");
    }
    QString evaluate(const QString& expression) { return runBody("return " + expression + ";"); }

    struct Case
    {
        QString code;
        QString expected;
    };

    // Evaluates the expressions in order.
    void expectAll(const std::vector<Case>& cases);
    // The same after the statements of `prelude`, expecting String() of each. A case may be a block that
    // returns.
    void expectStrings(const std::vector<Case>& cases, const QString& prelude);

    struct Error
    {
        QString place; // "MODULE:LINE:COLUMN", or empty
        QString text;  // for a violated diagnostic, "diagnostic" and its code
    };

    QStringList output;
    std::vector<Error> errors;

private:
    class Editor;

    int m_argumentCount = 0;
    const QCoreApplication m_application{m_argumentCount, nullptr};

protected:
    Host host;
    IKJSIDE& ide = host.ide();
};
