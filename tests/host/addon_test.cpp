#include "command_test.h"

#include <zodar/addon_host.h>

namespace {

class Addon : public CommandTest
{
protected:
    Addon() { KZybAddonConfiguration().clear(); }

    static void install(const QString& name, bool inProcess, const QString& path = counter())
    {
        KZybAddonConfiguration configuration;
        configuration.setValue(name + "/path", path);
        configuration.setValue(name + "/inproc", inProcess);
    }

    static QString counter() { return BuildPath("examples/libcounter.so"); }
    static bool crashed(const QString& name)
    {
        return KZybAddonConfiguration().value(name + "/crash").toBool();
    }

    // Prints each expression's value or error on a line.
    CommandResult show(const QStringList& expressions, const QByteArray& input = {})
    {
        folder.write("m.js", R"(var c; function Main(...expressions) {
            for (const expression of expressions)
                try { Console.log(JSON.stringify(eval(expression))); } catch (error) { Console.log(error.message); }
        })");
        return RunZodar(QStringList{"run", "m.js", "--"} + expressions, input, folder.path());
    }
};

TEST_F(Addon, WorksAlikeInAndOutOfProcess)
{
    const std::pair<const char*, const char*> cases[] = {
        {"c = CreateObject('Counter.Object'), c.Value = '4', c.Value", "4"},
        {"c.Clone().Add(c) + c.Value", "12"},
        {"c.Echo([null, true, 1.5, 'a\\0b', [], [[1], 2]])", R"([null,true,1.5,"a\u0000b",[],[[1],2]])"},
        {"[...new Uint8Array(c.Echo(new Uint8Array([1, 255])))]", "[1,255]"},
        {"c.Add('many')", "Function excute faild"},
        {"c.Add(Application)", "Function excute faild"},
        {"c.Add(CreateObject('Elsewhere'))", "Function excute faild"},
        {"c.Add(1, 2)", "Too Many Arguments"},
        {"for (let i = 0; i < 100; ++i) c.Clone(); Debug.GC(); c.Clone().Value", "4"},
    };
    QStringList expressions;
    QString expected;
    for (const auto& [expression, line] : cases) {
        expressions += expression;
        expected += line + QString('\n');
    }

    for (const bool inProcess : {true, false}) {
        SCOPED_TRACE(inProcess);
        install("Counter", inProcess);
        install("Elsewhere", !inProcess);
        EXPECT_THAT(show(expressions), Prints(expected));
        EXPECT_THAT(zodar("run " + SourcePath("examples/addon/counter.js")), Prints("40 and 42 make 82\n"));
        EXPECT_FALSE(crashed("Counter"));
    }
}

TEST_F(Addon, WhatCannotBeLoadedIsAnError)
{
    QFile::copy(counter(), folder.filePath("open.so"));
    QFile::setPermissions(folder.filePath("open.so"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther);
    install("Writable", true, folder.filePath("open.so"));
    install("Relative", true, "libcounter.so");
    install("NoLibrary", true, folder.write("text.so", "text"));
    install("NoAddon", false, BuildPath("tests/libecho.so"));
    install("Counter", true);

    for (const char* arguments : {"'Unknown'", "'Writable'", "'Relative'", "'NoLibrary'", "'NoAddon'",
                                  "'Counter.A.B'", "'Counter', false"})
        EXPECT_THAT(show({QString("CreateObject(%1)").arg(arguments)}), Prints("Function excute faild\n"))
            << arguments;
    EXPECT_FALSE(crashed("NoAddon"));
}

TEST_F(Addon, CodeAssistanceKnowsItsMembersAndAsksNothing)
{
    install("Counter", false);
    KZybAddonConfiguration().setValue("Counter/crash", true);
    folder.write("m.js", "function Main() {\nvar c = CreateObject('Counter');\nc.\n}");
    const CommandResult result = zodar("complete m.js --at m:3:3");
    EXPECT_THAT(result.out, testing::AllOf(Says("Clone\t"), Says("Value\t")));
    EXPECT_EQ(result.err, "");
}

TEST_F(Addon, ACrashIsAnErrorAndThenAQuestion)
{
    const QString question = counter() + "An exception occurred in dll, continue to load ?";
    const QString create = "CreateObject('Tally.X').Add(7)";
    install("Tally", false);

    EXPECT_THAT(
        show({"c = CreateObject('Tally.X'), c.Crash()", "c.Value", "CreateObject('Tally', true).Value"}),
        Prints(QString("An exception occurred during the Zyb OnJsCall.\n").repeated(2) + "0\n"));
    EXPECT_TRUE(crashed("Tally"));

    const CommandResult refused = show({create}, "no\n");
    EXPECT_THAT(refused.out + refused.err, testing::AllOf(Says(question), Says("Function excute faild")));
    EXPECT_TRUE(crashed("Tally"));

    EXPECT_THAT(show({create}, "yes\n").out, Says("7\n"));
    EXPECT_THAT(show({create}), Prints("7\n"));
}

} // namespace
