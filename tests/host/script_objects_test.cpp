#include "host_test.h"
#include "support/sink.h"

using ScriptObjects = HostTest;

TEST_F(ScriptObjects, DebugPrintsInZonesAndConsolePrintsOneValue)
{
    int cleared = 0;
    const Sink editor(ide, [&](zutNotify& notify) { cleared += notify.id == NotifyId::OutputCleared; });
    EXPECT_EQ(
        runBody("Debug.Print('ab', 5, true); Debug.Print('14 characters.', null, 'x\\0y'); Debug.Print();"
                "Console.log(3.5); Console.log({}); Console.clear(); Debug.GC();"),
        "undefined");
    // A text goes whole, its zero units too.
    EXPECT_EQ(output, QStringList({"ab            5             true",
                                   "14 characters." + QString(28, ' ') + QStringView(u"x\0y", 3).toString(),
                                   "", "3.5", ""}));
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(evaluate("Console.log()"), "error: Error: Missing Arg1PrintText");
}

TEST_F(ScriptObjects, PlatformDescribesTheBuild)
{
    EXPECT_EQ(evaluate("[Platform.OS(), Platform.Arch(), Platform.PointerSize()].join()"),
              QString("Linux,%1,8").arg(QSysInfo::buildCpuArchitecture()));
}

TEST_F(ScriptObjects, ApplicationReachesTheHost)
{
    EXPECT_EQ(
        evaluate(
            "Application.Caption = 12, [Application.Name, Application.Caption, Application.Echo([1, 'a'])]"),
        R"(["ulx","12",[1,"a"]])");
    EXPECT_EQ(evaluate("Application.ProcessId"), QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(evaluate("Application.Name = 'x'"), "error: Error: \"Name\"Readonly");
    // An object that comes back without a type gets the one it had.
    EXPECT_EQ(
        evaluate(
            "[Application.Echo(Application).Name, typeof Application.Echo(Application.ActiveDocument).Name]"),
        R"(["ulx","string"])");
}
