/*
 * Exercises the global functions and constants that scripts see, from message boxes to settings
 * and the starting of programs. Most tests evaluate script text through the VbaTest fixture; where
 * a function has to ask the editor, a Sink plays the editor, records the question and fills in the
 * reply. Settings outlive a single call, so the order of calls matters in those tests. The last
 * two tests go through RunZodar and check a whole command run.
 */
#include "../command_test.h"
#include "support/sink.h"
#include "vba_test.h"

#include <suite/settings.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/wait.h>

using Globals = VbaTest;

TEST_F(Globals, CheckTheirArguments)
{
    // Choose counts from 1 and takes its choices as one array, so separate choices are an error. A
    // numeric string works as the index.
    expectAll({
        {"MsgBox()", "error: Error: Missing Arg1Prompt"},
        {"alert(1, 2)", "error: Error: Too Many Arguments"},
        {"Choose(1, 'a', 'b')", "error: Error: The Type Of Arg2(ParamArray) Is Error"},
        {"[Choose(1, ['a', 2]), Choose('2', ['a', [3]]), Beep(1, 2)]", R"(["a",[3],null])"},
    });
    expectFailures({"Choose(0, [1])", "Choose(2, [1])"});
}

TEST_F(Globals, HaveAValueForEveryConstantThatIsDeclared)
{
    // Collects the names that a type declares. The values are not needed here, since the script
    // compares those itself.
    struct Names : IJSPropertyList
    {
        IJSPropertyInfo* AddProperty(const char16_t* name, MemberKind, int, int) override
        {
            all += printable(name);
            return nullptr;
        }
        IJSPropertyInfo* AddPropertyEx(const char16_t*, MemberKind, int, int) override { return nullptr; }
        HRESULT AddValue(const char16_t*, MemberKind, int, int) override { return S_OK; }

        QStringList all;
    };

    // Walks the type ids by number, so the constant types must stay contiguous from MsgBoxStyle to
    // OpenLock.
    for (int typeId = ScriptType::MsgBoxStyle; typeId <= ScriptType::OpenLock; ++typeId) {
        JSTypeInfo type;
        ASSERT_TRUE(Query<IZYB>(&ide)->GetApiService()->GetTypeInfo(typeId, &type));
        JSApiGetter getter;
        JSApiSetter setter;
        JSApiMethod method;
        Names names;
        type.getProperties(nullptr, {}, getter, setter, method, &names);
        names.all.sort();
        // The filter drops a name whose global is missing or has another value than the type
        // object. Such a name is then absent from the left side and shows up in the comparison.
        EXPECT_EQ(
            evaluate(QString("Object.keys(%1).filter(name => globalThis[name] === %1[name]).sort().join()")
                         .arg(type.name)),
            names.all.join(','));
    }
}

TEST_F(Globals, AskTheEditor)
{
    // This has to run before the Sink exists: with no one to answer, the calls return 0 and an
    // empty string.
    expectAll({{"[MsgBox('nobody answers'), InputBox('nor this')]", R"([0,""])"}});

    QStringList asked;
    // Shows a null pointer as a dash, which keeps an argument that was left out apart from an
    // empty text.
    const auto shown = [](const char16_t* text) { return text ? printable(text) : "-"; };
    const Sink editor(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::MessageBox) {
            const auto& box = NotifyCast<NotifyId::MessageBox>(notify);
            asked += QString("%1|%2|%3").arg(shown(box.arg1), shown(box.arg2)).arg(box.arg3);
            *box.arg4 = 7;
        } else if (notify.id == NotifyId::InputBox) {
            const auto& box = NotifyCast<NotifyId::InputBox>(notify);
            asked += QString("%1|%2|%3|%4|%5")
                         .arg(shown(box.arg2), shown(box.arg3), shown(box.arg4))
                         .arg(box.arg5)
                         .arg(box.arg6);
            *box.arg1 = SysAllocString(u"typed");
        }
    });
    // The reply 7 written by the Sink must come back as jsResultNo, and the two style flags must
    // arrive added up as 36.
    expectAll({{"[MsgBox(true, jsYesNo + jsQuestion, 'T') == jsResultNo, alert(1.5)]", "[true,7]"},
               {"[InputBox(false), InputBox('P', 'T', 5, '3', 4)]", R"(["typed","typed"])"}});
    EXPECT_EQ(asked, QStringList({"true|T|36", "1.5|-|0", "false|-|-|-1|-1", "P|T|5|3|4"}));
}

// Where the handlers themselves read what was left out: in the middle, and at the end of their own range.
TEST_F(Globals, TakeUndefinedForAnArgumentLeftOut)
{
    const ScratchFolder folder;
    QStringList asked;
    const Sink editor(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::MessageBox) {
            const auto& box = NotifyCast<NotifyId::MessageBox>(notify);
            asked += QString("%1|%2").arg(box.arg2 ? printable(box.arg2) : "-").arg(box.arg3);
        } else if (notify.id == NotifyId::InputBox) {
            const auto& box = NotifyCast<NotifyId::InputBox>(notify);
            asked +=
                QString("%1|%2|%3").arg(box.arg3 ? printable(box.arg3) : "-").arg(box.arg5).arg(box.arg6);
        }
    });
    const QString file = folder.filePath("f");
    // Pairs a call that has undefined in some places with one that spells out the default or omits
    // the argument. Both must give the same answer and ask the editor the same question. The file
    // number is closed within each call so that the second can open it again.
    const std::pair<QString, QString> cases[] = {
        {"MsgBox('p', undefined, 'T')", "MsgBox('p', 0, 'T')"},
        {"InputBox('p', undefined, undefined, undefined, 9)", "InputBox('p', undefined, undefined, -1, 9)"},
        {"InputBox('p', 'T', undefined)", "InputBox('p', 'T')"},
        {"[Pmt(0.1, 2, 1000, undefined, 1), PV(0.1, 2, -100, undefined, 1)]",
         "[Pmt(0.1, 2, 1000, 0, 1), PV(0.1, 2, -100, 0, 1)]"},
        {"Rate(10, -100, 1000, undefined, undefined, 0.2)", "Rate(10, -100, 1000, 0, 0, 0.2)"},
        {QString("[Open('%1', '#7', jsOutput, undefined, undefined, undefined), Close('#7')]").arg(file),
         QString("[Open('%1', '#7', jsOutput), Close('#7')]").arg(file)},
        {QString("[Open('%1', '#7', undefined, undefined, jsLockWrite), FileAttr('#7', 1), Close('#7')]")
             .arg(file),
         QString("[Open('%1', '#7', jsRandom, jsRead, jsLockWrite), FileAttr('#7', 1), Close('#7')]")
             .arg(file)},
        {"SaveSetting('App', 'S', 'k', 'v'), DeleteSetting('App', undefined, 'k')", "DeleteSetting('App')"},
        {"[GetSetting('App', 'S', 'k', undefined), FreeFile(undefined), SendKeys('', undefined)]",
         "[GetSetting('App', 'S', 'k'), FreeFile(), SendKeys('')]"},
    };
    for (const auto& [leftOut, given] : cases) {
        // The list still holds the questions of the previous pair. Below, the exchange empties it
        // once more, so that the second evaluation leaves just its own questions for the
        // comparison.
        asked.clear();
        const QString answer = evaluate(leftOut);
        const QStringList question = std::exchange(asked, {});
        EXPECT_EQ(answer, evaluate(given)) << leftOut;
        EXPECT_EQ(question, asked) << leftOut;
    }
}

TEST_F(Globals, DoEventsLetsTheHostWorkInTheMiddleOfAMacro)
{
    // Printing queues a timer that can fire only when the event loop runs, so "event" lands
    // between the two lines only if DoEvents runs the loop. The check for "event" keeps the second
    // print from queuing another.
    const Sink editor(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::OutputText && !output.contains("event"))
            QTimer::singleShot(0, qApp, [&] { output += "event"; });
    });
    runBody("Debug.Print('before'); DoEvents(); Debug.Print('after');");
    EXPECT_EQ(output, QStringList({"before", "event", "after"}));
}

TEST_F(Globals, ShellStartsAProgramWithoutAShellOrDescriptors)
{
    const ScratchFolder folder;
    // F_DUPFD leaves close-on-exec unset, so a started program would inherit this descriptor
    // unless Shell prevents it.
    const int inheritable = fcntl(STDERR_FILENO, F_DUPFD, 100); // above those that the shell uses itself
    // The report is written under another name and renamed at the end, so once "done" exists it is
    // complete. The ls adds a line to it only if the descriptor leaked.
    folder.write("report", R"(cd "${0%/*}"; { echo $$; printf '[%s]' "$@"; echo; readlink /proc/$$/fd/0; )"
                               + QString("ls /proc/$$/fd/%1; } >t; mv t done").arg(inheritable).toUtf8());
    // The script sees a single backslash before "report", which must work as a path separator.
    // Quotes group words even in mid-word, and $HOME and the semicolon must arrive unexpanded.
    const QString processId =
        evaluate(QString(R"(Shell('sh %1\\report  "a b" "" $HOME;x"y z"', jsHide))").arg(folder.path()));
    close(inheritable);

    for (const QDeadlineTimer limit(60'000); !QFile::exists(folder.filePath("done")) && !limit.hasExpired();)
        QThread::yieldCurrentThread();
    // The first line is the program's own $$, so the number that Shell returns must be that of the
    // program itself.
    EXPECT_EQ(QString(folder.read("done")), processId + "\n[a b][][$HOME;xy z]\n/dev/null\n");
    // With WNOHANG a running child would give 0 and an unreaped one its id; -1 means that there is
    // no child.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "A child is left.";
    expectFailures({"Shell('no-such-program')", "Shell('  ')"});
}

TEST_F(Globals, KeepSettingsInTheirOwnGroups)
{
    expectAll({
        {"[GetSetting('App', 'S', 'k'), GetSetting('App', 'S', 'k', 5)]", R"(["","5"])"},
        {"[['S', 'k', 1.5], ['S', 'l', 'é, @x'], ['T', 'k', 't']].forEach(each => SaveSetting('App', "
         "...each))",
         "undefined"},
        {"[GetSetting('App', 'S', 'k'), GetSetting('App', 'S', 'l'), GetSetting('app', 'S', 'k', 'd')]",
         R"(["1.5","é, @x","d"])"},
        {"DeleteSetting('App', 'S', 'k'), GetSetting('App', 'S', 'k', 'd') + GetSetting('App', 'S', 'l')",
         "dé, @x"},
        {"DeleteSetting('App', 'S'), GetSetting('App', 'S', 'l', 'gone')", "gone"},
    });
    // T still holds a setting here, so DeleteSetting('App') must fail without wiping it, which the
    // next check confirms.
    expectFailures({"DeleteSetting('App')", "DeleteSetting('App', 'S')", "SaveSetting('App', 'S', '', 'v')"});
    EXPECT_EQ(vrx::config::value("zodar/ZODAR Program Settings/App/T/k").toString(), "t");
}

// Qt takes a slash for the border between two groups, and an empty name for none.
TEST_F(Globals, ReadBackSettingsWhoseNamesAreNoSingleGroup)
{
    for (const char* names : {"'a/b', 'S'", "'', 'S'", "'A', 'x/y'", "'//c', 'S/'"}) {
        EXPECT_EQ(evaluate(QString("SaveSetting(%1, 'k', 'v'), GetSetting(%1, 'k', 'lost')").arg(names)), "v")
            << names;
        EXPECT_EQ(evaluate(QString("DeleteSetting(%1), GetSetting(%1, 'k', 'gone')").arg(names)), "gone")
            << names;
    }
    // A setting that the failing calls below must leave alone: names made of nothing but slashes
    // or empty text must not reach other groups.
    expectAll({{"SaveSetting('App', 'S', 'k', 'kept')", "undefined"}});
    expectFailures(
        {"SaveSetting('', '/', 'k', 'v')", "DeleteSetting('', '')", "DeleteSetting('/', '', 'k')"});
    EXPECT_EQ(evaluate("GetSetting('App', 'S', 'k')"), "kept");
}

TEST(Settings, ThatCannotBeStoredAreAnError)
{
    const ScratchFolder folder;
    const QByteArray usual = qgetenv("XDG_CONFIG_HOME");
    // A plain file stands where the configuration folder should be, so nothing can be created
    // beneath it.
    qputenv("XDG_CONFIG_HOME", folder.write("no-folder", "").toUtf8());
    const CommandResult result =
        RunZodar({"run", folder.write("m.js", "function Main() { SaveSetting('A', 'S', 'k', 'v'); }")});
    // Restored before the check, so that later tests find the usual folder.
    qputenv("XDG_CONFIG_HOME", usual);
    EXPECT_THAT(result, FailsWith(1, "Function excute faild"));
}

TEST(LoanExample, PaysTheLoanOff)
{
    // 120 percent a year is 10 percent a month: the first interest is 100.00, 476.19 of the
    // payment goes to the principal, and the second interest is 10 percent of the remaining
    // 523.81.
    EXPECT_EQ(RunZodar({"run", SourcePath("examples/loan.js"), "--", "1000", "120", "2"}).out,
              "Month     Payment    Interest   Principal     Balance\n"
              "    1      576.19      100.00      476.19      523.81\n"
              "    2      576.19       52.38      523.81        0.00\n"
              "Total     1152.38      152.38     1000.00\n");
}
