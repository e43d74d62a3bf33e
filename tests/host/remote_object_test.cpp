#include "command_test.h"
#include "host_test.h"

#include <os/process_watch.h>
#include <suite/dirs.h>

#include <QDir>
#include <QEventLoop>

#include <csignal>

namespace {

using namespace std::chrono_literals;

bool endsSoon(qint64 processId)
{
    QEventLoop loop;
    const os::ProcessWatch watch(processId, [&] { loop.exit(0); });
    QTimer::singleShot(60s, &loop, [&] { loop.exit(1); });
    return loop.exec() == 0;
}

QStringList sharedNames()
{
    const QDir folder(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/zodar-" + QString::number(geteuid()));
    return folder.entryList(QDir::Files | QDir::System);
}

// The spreadsheet, whose macros drive the word processor as `other`.
class RemoteObject : public HostTest
{
protected:
    void TearDown() override
    {
        for (const qint64 server : servers) {
            if (os::IsProcessAlive(server))
                kill(server, SIGKILL);
            EXPECT_TRUE(endsSoon(server));
        }
    }

    QString call(const QString& macro, const QString& argument = {})
    {
        return run(project, macro, {argument});
    }
    QString value(const QString& expression) { return call("Value", expression); }

    qint64 connect(const QString& progId = "kqel.application")
    {
        const QString answer = call("Connect", progId);
        const qint64 server = answer.toLongLong();
        if (server <= 0 || server == getpid())
            throw std::runtime_error("no second process: " + answer.toStdString());
        return servers.emplace_back(server);
    }

    std::vector<qint64> servers;
    IKJSProject& project = open(R"(
        var other, earlier;
        function Connect(name) { earlier = other; other = CreateObject(name); return other.ProcessId; }
        function Value(expression) {
            try {
                return JSON.stringify(eval(expression), (key, v) => typeof v == "bigint" ? v + "n" : v);
            } catch (error) { return error.message; }
        })");
};

TEST_F(RemoteObject, ValuesAndObjectsCrossBothWays)
{
    EXPECT_EQ(connect(" KQEL.Application "), connect());

    const std::pair<const char*, const char*> cases[] = {
        {"other.Name", R"("qel")"},
        {"other.Caption = 'é😀', [other.Caption, Application.Caption]", R"(["é😀","Zodar"])"},
        {"[true, -7, 2.5, '', 'a\\0b', 2n ** 64n - 1n, -(2n ** 62n) - 1n].map(v => other.Echo(v))",
         R"([true,-7,2.5,"","a\u0000b","18446744073709551615n","-4611686018427387905n"])"},
        {"other.Echo(new Date(2020, 1, 2, 3)).getTime() == new Date(2020, 1, 2, 3).getTime()", "true"},
        {"[undefined, null, []].map(v => typeof other.Echo(v))", R"(["undefined","undefined","undefined"])"},
        {"other.Echo([1, 'two', [3]])", R"([1,"two",[3]])"},
        {"other.Echo([[1], [2, 3], 4])", "[[1,null],[2,3],[4,null]]"},
        {"other.Echo(new Uint8Array([1, 255]))", "[1,255]"},
        {"other.Echo(other.ActiveDocument).Name", R"("Untitled")"},
        {"other.Name = 'x'", R"("Name"Readonly)"},
        {"other.Echo()", "Missing Arg1value"},
        {"other.Echo('x'.repeat(3e6))", "The request is too large to send to another application."},
        {"other.Echo('x'.repeat(2e6)).length", "2000000"},
        {"[63, 64].map(depth => { let a = 1; while (depth--) a = [a]; try { return "
         "other.Echo(a).flat(Infinity); } "
         "catch (e) { return e.message; } })",
         R"([[1],"The value is nested too deeply to pass to another application."])"},
        {"for (let i = 0; i < 9000; ++i) { other.ActiveDocument; if (i % 3000 == 0) Debug.GC(); } other.Name",
         R"("qel")"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(value(expression), expected) << expression;

    connect("kqvu.application");
    for (const char* foreign : {"Application", "[Application]", "() => 1", "earlier"})
        EXPECT_THAT(value(QString("other.Echo(%1)").arg(foreign)), Says("Only plain values")) << foreign;
}

TEST_F(RemoteObject, TheApplicationItselfNeedsNoProcess)
{
    EXPECT_EQ(call("Connect", "KULX.application").toLongLong(), getpid());
    EXPECT_EQ(value("other.Caption = other.Name, Application.Caption"), R"("ulx")");
    for (const char* refused :
         {"CreateObject('kqel.application', true)", "CreateObject('kqel.application', false)"})
        EXPECT_EQ(value(refused), "Function excute faild");
}

TEST_F(RemoteObject, ARequestFailsWhileAnotherIsStillConnecting)
{
    const qint64 server = connect();
    QString inner;
    kill(server, SIGSTOP);
    QTimer::singleShot(0, [&] {
        inner = value("other.Echo('inner')");
        kill(server, SIGCONT);
    });
    EXPECT_EQ(value("other.Echo('outer')"), R"("outer")");
    EXPECT_EQ(inner, "The other application did not answer.");
}

TEST_F(RemoteObject, AServerThatDiesIsAnErrorAndIsStartedAgain)
{
    const qint64 first = connect();
    kill(first, SIGSTOP);
    QTimer::singleShot(0, [&] { kill(first, SIGKILL); });
    EXPECT_EQ(value("other.Name"), "The other application did not answer.");

    const qint64 second = connect();
    EXPECT_NE(second, first);
    EXPECT_EQ(value("earlier.Name"), "The other application did not answer.");

    // This time the channel looks open until CreateObject tries it.
    kill(second, SIGKILL);
    const qint64 third = connect();
    EXPECT_EQ(value("other.Quit(), 'answered'"), R"("answered")");
    EXPECT_TRUE(endsSoon(third));
}

TEST_F(RemoteObject, TheServerOfAKilledClientEndsAndLeavesNothing)
{
    const ScratchFolder folder;
    const QString file =
        folder.write("m.js", "function Main() { const other = CreateObject('kqel.application');"
                             "Console.log(other.ProcessId); InputBox('wait'); }");
    QProcess client;
    client.start(vrx::dirs::launchExePath(), {"run", file});
    while (!client.canReadLine())
        ASSERT_TRUE(client.waitForReadyRead(60'000));
    const qint64 server = client.readLine().trimmed().toLongLong();
    ASSERT_GT(server, 0);
    EXPECT_NE(sharedNames(), QStringList());

    client.kill();
    client.waitForFinished();
    EXPECT_TRUE(endsSoon(server));
    EXPECT_EQ(sharedNames(), QStringList());
}

TEST_F(CommandTest, TheRemoteExampleRuns)
{
    EXPECT_THAT(zodar("run " + SourcePath("examples/remote.js")),
                Prints("qel runs in another process, and shows Untitled\nDriven by ulx\n[[1,2],[3,4]]\n"));
    EXPECT_THAT(zodar("/quillonara /qel /w /jsautomation-1#0"), Prints("")) << "no segment: it quits";
    EXPECT_THAT(zodar("/quillonara /abc /w /jsautomation-1#0"), FailsWith(2, "expected"));
}

} // namespace
