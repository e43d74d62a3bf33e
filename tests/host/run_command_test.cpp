#include "command_test.h"

#include <suite/dirs.h>

#include <QDir>

#include <csignal>

#include <unistd.h>

class RunCommand : public CommandTest
{
protected:
    CommandResult run(const QByteArray& code, const QString& more = {}, const QByteArray& input = {})
    {
        folder.write("m.js", code);
        return zodar("run m.js " + more, input);
    }
};

TEST_F(RunCommand, PrintsOutputThenTheResult)
{
    EXPECT_THAT(zodar("run " + SourcePath("examples/hello.js")), Prints("Hello, world!\n"));
    EXPECT_THAT(
        run("async function Add(a, b) { console.log(Application.Name); debugger; await 0; return a + b; }",
            "--macro Add --app qel -- 1 --2"),
        Prints("qel\n1--2\n"));
}

// The README shows the first rows of the schedule and the last, with "..." for those between.
TEST_F(RunCommand, TheReadmeShowsTheRealSchedule)
{
    const QString readme = ReadFile(SourcePath("README.md"));
    ASSERT_EQ(readme.section("```\n", 1, 1).section('\n', 0, 0), "./zodar run examples/loan.js");
    const QStringList shown = readme.section("```\n", 3, 3).split('\n', Qt::SkipEmptyParts);
    const CommandResult result = RunZodar({"run", SourcePath("examples/loan.js")});
    const QStringList printed = result.out.split('\n', Qt::SkipEmptyParts);

    const qsizetype elided = shown.indexOf("  ...");
    ASSERT_GT(elided, 0);
    const qsizetype tail = shown.size() - elided - 1;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(shown.mid(0, elided), printed.mid(0, elided));
    EXPECT_EQ(shown.mid(elided + 1), printed.mid(printed.size() - tail));
}

TEST_F(RunCommand, AnErrorPointsAtItsModuleLineAndColumn)
{
    folder.write("tools.js", "function fail() {\n\tthrow new Error('boom');\n}");
    const CommandResult result = run("function Main() {\n  Console.log('before');\n  fail();\n}", "tools.js");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "before\n");
    EXPECT_EQ(result.err, "tools:2:2: error: Error: boom\n\tthrow new Error('boom');\n\t^\n");
}

// Under the first character of "throw": wide characters take two columns, combining marks none, and a control
// character as many as its escape.
TEST_F(RunCommand, TheCaretStandsUnderWhatTheTerminalShows)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "   "},
        {"\u65E5\u672C", "    "},
        {"\U0001F600\U0001F44D\U0001F3FD", "    "},
        {"e\u0301e\u0301", "  "},
        {"\t", "\t"},
        {"\x1b", "    "},
    };
    for (const auto& [prefix, indent] : cases) {
        const CommandResult result = run(QByteArray("function Main() {\n  \"") + prefix + "\"; throw 1;\n}");
        EXPECT_THAT(result.err.toStdString(),
                    testing::EndsWith('\n' + QString("   %1   ^\n").arg(indent).toStdString()))
            << result.err;
    }
}

// Names and answers come from outside, and would drive the terminal as they stand.
TEST_F(RunCommand, ControlCharactersInMessagesAreEscaped)
{
    folder.write("named.js",
                 "Attribute Module_Name = \"n\x1b[2J\"\nfunction Main() { throw new Error('a\\nb'); }");
    folder.write("asks.js", R"(function Main() {
        MsgBox("Q\x1b[31mred\x07", jsYesNoCancel, "T\x1b]0;");
        InputBox("I\x1b[2J", "", "D\x07");
        alert("A\x1b[1m");
    })");
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"pack \"gone\x1b]0;title\x07.js\" --output p.xml", "",
         "gone\\x1b]0;title\\x07.js: error: cannot be read"},
        {"run named.js", "", "n\\x1b[2J:2:19: error: Error: a\\nb\n"},
        {"run named.js --allow-library \"lib\x1b[1m\"", "", "--allow-library lib\\x1b[1m names no library"},
        {"list named.js", "", ""},
        {"debug named.js", "\x1b[31mred\x07\nquit\n", "unknown command \"\\x1b[31mred\\x07\""},
        {"debug named.js", "print 'a\\x1b[2J\\nb'\nprint ({t: '\\x07\\n'})\nquit\n",
         "a\\x1b[2J\nb\n{t: \"\\x07\\n\"}\n"},
        {"run asks.js", "y\n\n\n",
         "T\\x1b]0;: Q\\x1b[31mred\\x07 [Yes/No/Cancel] \nI\\x1b[2J [D\\x07] \nA\\x1b[1m\n"},
    };
    for (const auto& [arguments, input, message] : cases) {
        const CommandResult result = zodar(arguments, input);
        EXPECT_THAT(result.err, Says(message)) << arguments;
        for (const QString& printed : {result.out, result.err})
            EXPECT_FALSE(printed.contains(u'\x1b') || printed.contains(u'\x07') || printed.contains(u'\r'))
                << arguments;
    }
    EXPECT_THAT(zodar("list named.js"), Prints("n\\x1b[2J:2: Main()\n"));
}

// A zero unit cuts no text short. What the macro prints reaches stdout as it is; all that the command says on
// stderr has it escaped, as the marks that reorder a line and the separators that end one. "@" stands for a
// zero here.
TEST_F(RunCommand, TextsCrossWhole)
{
    const auto zeros = [](QString text) { return text.replace(u'@', QChar(u'\0')); };
    folder.write("t.js", R"(function Main() {
        Console.log("x\0yz"); Debug.Print("a\0b", "c"); console.log("c\0d");
        MsgBox("a\0bc\u202e", jsOKOnly, "t\0itle");
        Console.log(InputBox("p\0r\u2066", "ti\0tle", "d\0ef"));
        Console.log(InputBox("again"));
        throw new Error("e\0r\u2028r\u200f");
    })");
    const CommandResult result = zodar("run t.js", QByteArray("an\0swer\n\n", 9));
    EXPECT_EQ(result.out, zeros("x@yz\na@b           c\nc@d\nan@swer\n\n"));
    EXPECT_THAT(result.err,
                Says("t\\x00itle: a\\x00bc\\u202e\nti\\x00tle: p\\x00r\\u2066 [d\\x00ef] \nagain \n"
                     "t:6:9: error: Error: e\\x00r\\u2028r\\u200f\n"));

    folder.write("d.js", "function Main() {\n  return 1;\n}");
    EXPECT_THAT(
        zodar("debug d.js", "print 'a\\0\\u202e\\u2029b'\nprint (console.warn('w\\0\\x1b'), 1)\nquit\n"),
        Converses("", "paused at d:2 in Main\na\\x00\\u202e\\u2029b\nw\\x00\\x1b\n1\n"));
}

TEST_F(RunCommand, FailuresSayWhatAndWhere)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"function Main() {\n  let = = 1;\n}", 1, "m:2:9: error: SyntaxError"},
        {"function Other() { ) }", 1, "m:1:20: error: SyntaxError"},
        {"async function Main() {\n  await 0;\n  throw new Error('late');\n}", 1, "m:3:"},
        {"function Main() { return new Promise(() => {}); }", 1, "nothing can settle"},
        {"function Main() { Main(); }", 1, "RangeError"},
        {"function Main() {}\n\tMain();", 1, "m:2:2: error: only declarations"},
        {"function One() {}\nfunction Two() {}", 2, "the macros are One, Two"},
    };
    for (const auto& [code, status, message] : cases)
        EXPECT_THAT(run(code), FailsWith(status, message)) << code;
}

// Every way of printing gives all the digits, on both sides of 64 bits.
TEST_F(RunCommand, PrintsBigIntsWhole)
{
    for (const char* value : {"10n ** 30n", "-(10n ** 30n)", "2n ** 64n", "-(2n ** 63n) - 1n", "2n ** 63n",
                              "-(2n ** 63n)", "5n"}) {
        const QString digits =
            run(QString("function Main() { return %1; }").arg(value).toUtf8()).out.trimmed();
        ASSERT_THAT(digits.toStdString(), testing::MatchesRegex("-?[0-9]+")) << value;
        const QString code = QString("function Main() { const v = %1; Debug.Print(v, v); Console.log(v); "
                                     "console.log(v); return v; }")
                                 .arg(value);
        const QString column = digits + QString(14 - digits.size() % 14, u' ');
        // console.log writes a BigInt as a literal, with its "n".
        EXPECT_THAT(run(code.toUtf8()),
                    Prints(QStringList{column + digits, digits, digits + u'n', digits, ""}.join('\n')))
            << value;
    }
    EXPECT_EQ(run("function Main() { return 10n ** 30n; }").out, "1000000000000000000000000000000\n");

    // In an array or an object, each is a number, as JSON would write it if it could; async or not.
    const std::pair<const char*, const char*> containers[] = {
        {"[1, 2n ** 100n]", "[1,1267650600228229401496703205376]"},
        {"{d: 7n, e: [-(2n ** 64n)], f: '7n'}", R"({"d":7,"e":[-18446744073709551616],"f":"7n"})"},
        {"[-5n, 2n ** 63n]", "[-5,9223372036854775808]"},
        {"{toJSON: () => 3n}", "3"},
    };
    for (const auto& [value, printed] : containers) {
        for (const char* kind : {"", "async "}) {
            EXPECT_THAT(run(QString("%1function Main() { return %2; }").arg(kind, value).toUtf8()),
                        Prints(QString(printed) + '\n'))
                << kind << value;
        }
    }
}

TEST_F(RunCommand, RefusesAMacroWhoseNameCallsAnotherOne)
{
    folder.write("A.js", "function Report() {\n  return 'A';\n}");
    folder.write("B.js", "// B\nfunction Report() { return 'B'; }");
    EXPECT_THAT(zodar("run A.js B.js --macro Report"),
                FailsWith(1, "A:1:1: error: The Report at A:1 cannot run: the one at B:2 takes its name\n"
                             "function Report() {\n^\n"));
    EXPECT_THAT(zodar("run B.js A.js --macro Report"), FailsWith(1, "the one at A:1 takes its name"));
}

// `check` refuses what `run` would, and both count the lines of the files, with their header lines.
TEST_F(RunCommand, ChecksAndRunsCountTheSameLinesForAHiddenMacro)
{
    folder.write("Three.js", "Attribute Module_Name = \"Three\"\nfunction Dup() {}\nfunction Own() {}");
    folder.write("Zero.js", "\n\nfunction Dup() {}");
    folder.write("Four.js", "\n  function Dup(a) {}");
    EXPECT_THAT(zodar("list Three.js Zero.js Four.js"),
                Prints("Three:2: Dup()\nThree:3: Own()\nZero:3: Dup()\nFour:2: Dup(a)\n"));
    const QString three =
        "Three:2:1: error: The Dup at Three:2 cannot run: the one at Four:2 takes its name\n"
        "function Dup() {}\n^\n";
    const QString zero = "Zero:3:1: error: The Dup at Zero:3 cannot run: the one at Four:2 takes its name\n"
                         "function Dup() {}\n^\n";
    EXPECT_THAT(zodar("run Three.js Zero.js Four.js --macro Dup"), FailsWith(1, three));
    const CommandResult checked = zodar("check Three.js Zero.js Four.js");
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.err, three + zero);
    EXPECT_THAT(
        zodar("check Four.js Three.js"),
        FailsWith(1, "Four:2:3: error: The Dup at Four:2 cannot run: the one at Three:2 takes its name"));
    EXPECT_THAT(zodar("check Three.js"), Prints(""));
}

TEST_F(RunCommand, ARefusalNamesTheSettingThatSwitchesItOff)
{
    folder.write("m.js", "var a = 1;\nvar a = 2;\nfunction Main() { return a; }");
    EXPECT_THAT(zodar("check m.js"), FailsWith(1, "`zodar set DisAllowIdRedeclaration false`"));
    EXPECT_THAT(zodar("set DisAllowIdRedeclaration false"), Prints(""));
    EXPECT_THAT(zodar("check m.js"), Prints(""));
    EXPECT_THAT(zodar("run m.js"), Prints("2\n"));
    EXPECT_THAT(zodar("set DisAllowIdRedeclaration true"), Prints(""));
    EXPECT_THAT(zodar("set Other true"), FailsWith(2, "the settings are"));
}

// Stdout holds only what the macro prints and its result, so that the questions reach a user who redirects
// it.
TEST_F(RunCommand, QuestionsGoToStderrAndAreAnsweredOnStdin)
{
    const QByteArray code = R"(function Main() {
        Console.log("asking");
        return [MsgBox("Hi"), MsgBox("Go?", jsYesNo, "T"), MsgBox("Sure?", jsOKCancel + jsDefaultButton2),
                InputBox("Name?", "", "Ann"), InputBox("Age?"), MsgBox("More?", jsYesNo)].join();
    })";
    EXPECT_THAT(run(code, "", "what\nn\n\n\n42\n"),
                Converses("asking\n1,7,2,Ann,42,7\n",
                          "Hi\nT: Go? [Yes/No] \nT: Go? [Yes/No] \nSure? [OK/Cancel] \nName? [Ann] \nAge? \n"
                          "More? [Yes/No] \n"));
}

// At the end of input nobody answers, and the box is closed: that is never 0, which is no button's code. The
// default button does not change it.
TEST_F(RunCommand, AQuestionLeftUnansweredIsClosed)
{
    const std::pair<const char*, const char*> cases[] = {
        {"jsOKOnly", "jsResultOK"},
        {"jsOKCancel", "jsResultCancel"},
        {"jsAbortRetryIgnore", "jsResultAbort"},
        {"jsYesNoCancel", "jsResultCancel"},
        {"jsYesNo", "jsResultNo"},
        {"jsRetryCancel", "jsResultCancel"},
    };
    for (const auto& [buttons, answer] : cases) {
        for (const char* preset : {"", " + jsDefaultButton2"}) {
            const QString code =
                QString("function Main() { const a = MsgBox('?', %1%2); return a === %3 ? 'closed' : a; }")
                    .arg(buttons, preset, answer);
            EXPECT_EQ(run(code.toUtf8()).out, "closed\n") << buttons << preset;
        }
    }
}

// An answer is read no further than 1 MiB, so that input without an end, such as /dev/zero, cannot fill the
// memory. From a longer one on, nobody answers, as at the end of input; the macro goes on.
TEST_F(RunCommand, AnAnswerLongerThanAnyoneTypesIsNotTaken)
{
    constexpr int kLongest = 1 << 20;
    const QByteArray code = "function Main() { return [InputBox('?').length, InputBox('?').length, "
                            "MsgBox('?', jsYesNo)].join(); }";
    const std::tuple<QByteArray, QByteArray, QByteArray> cases[] = {
        {QByteArray(kLongest, 'x') + "\nab\n", "1048576,2,7\n", "? \n? \n? [Yes/No] \n"},
        {QByteArray(kLongest + 1, 'x') + "\nab\ny\n", "0,0,7\n",
         "? \nzodar: error: an answer is longer than 1 MiB, and is not taken\n"},
    };
    for (const auto& [input, out, err] : cases) {
        const CommandResult result = run(code, "", input);
        EXPECT_EQ(result.status, 0) << input.size();
        EXPECT_EQ(result.out, out) << input.size();
        EXPECT_EQ(result.err, err) << input.size();
    }
}

// A descriptor that the caller closed stays closed: no file that the command opens comes to stand in its
// place.
TEST_F(RunCommand, AClosedStandardStreamStaysClosed)
{
    const QString primes = SourcePath("examples/primes.js");
    const QString asks =
        folder.write("asks.js", "function Main() { return [InputBox('?'), MsgBox('?', jsYesNo)].join(); }");
    const std::tuple<int, QStringList, CommandResult> cases[] = {
        {STDIN_FILENO, {"debug", primes}, {0, "2 3 5 7 11 13 17 19\n", "paused at primes:10 in Main\n"}},
        {STDIN_FILENO, {"run", asks}, {0, ",7\n", "? \n? [Yes/No] \n"}},
        {STDOUT_FILENO, {"run", primes}, {2, "", "zodar: error: the output could not be written\n"}},
        {STDERR_FILENO, {"run", asks}, {0, ",7\n", ""}},
    };
    for (const auto& [descriptor, arguments, expected] : cases) {
        const CommandResult result = RunZodarWithClosed(descriptor, arguments, folder.path());
        EXPECT_EQ(result.status, expected.status) << descriptor << ' ' << arguments.join(' ');
        EXPECT_EQ(result.out, expected.out) << descriptor << ' ' << arguments.join(' ');
        EXPECT_EQ(result.err, expected.err) << descriptor << ' ' << arguments.join(' ');
    }
}

// Each signal comes at a known moment: in a loop, while a question waits, and while a breakpoint's condition
// runs, which the engine cannot stop. After Ctrl-C nothing more is asked, whatever the script reaches before
// it stops.
TEST_F(RunCommand, CtrlCStopsALoopAndAQuestion)
{
    // It asks once the signal has come.
    const QString signalled = folder.filePath("signalled");
    const QString lateQuestion =
        QString("m:2:(() => { while (!FileSystem.Exists('%1')); return InputBox('?') === 'x'; })()")
            .arg(signalled);
    const std::tuple<QStringList, QByteArray, QByteArray, QString> cases[] = {
        {{"run"}, "for (;;);", "go\n", ""},
        {{"run"}, "for (;;) try { InputBox('?'); } catch {}", "? ", "? \n"},
        {{"debug", "--break", lateQuestion}, "\n    for (;;) Math.sqrt(1);", "go\n", ""},
    };
    for (const auto& [arguments, statement, signalAfter, said] : cases) {
        QFile::remove(signalled);
        const QString macro =
            folder.write("m.js", "function Main() { Console.log('go'); " + statement + " }");
        QProcess process;
        process.start(vrx::dirs::launchExePath(), QStringList{arguments.front(), macro} + arguments.mid(1));
        ASSERT_TRUE(process.waitForStarted());
        QByteArray seen;
        while (!seen.contains(signalAfter) && process.state() == QProcess::Running) {
            process.waitForReadyRead(100);
            seen += process.readAllStandardOutput() + process.readAllStandardError();
        }
        kill(static_cast<pid_t>(process.processId()), SIGINT);
        folder.write("signalled", "");
        ASSERT_TRUE(process.waitForFinished()) << statement.constData();
        EXPECT_EQ(process.exitCode(), 130) << statement.constData();
        EXPECT_EQ(QString(seen + process.readAllStandardError()).remove("go\n"), said)
            << statement.constData();
    }
}

TEST_F(RunCommand, SaysWhichOfItsOwnFilesIsMissingOrAltered)
{
    for (const char* const part : {"bin", "lib", "share"})
        ASSERT_EQ(QProcess::execute("cp", {"-a", BuildPath(part), folder.path()}), 0);
    const auto runCopy = [&] {
        QProcess process;
        process.start(folder.filePath("bin/zodar"), {"run", SourcePath("examples/hello.js")});
        process.waitForFinished();
        return CommandResult{process.exitCode(), process.readAllStandardOutput(),
                             process.readAllStandardError()};
    };

    const QString script = "share/zodar/data/js/fetch.js";
    folder.write(script, folder.read(script).mid(8));
    EXPECT_THAT(runCopy(), FailsWith(0, "fetch.js"));
    QFile::remove(folder.filePath("lib/zodar/libtarvix.so"));
    EXPECT_THAT(runCopy(), FailsWith(2, "libtarvix.so"));
}
