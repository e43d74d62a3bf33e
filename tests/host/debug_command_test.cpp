#include "command_test.h"

#include <QRegularExpression>

class DebugCommand : public CommandTest
{
protected:
    DebugCommand()
    {
        folder.write("m.js", "function Main(start) {\n"
                             "\t\t\t\t\t\tconst seen = {start, list: [1, 'b']};\n"
                             "    let sum = 0;\n"
                             "    for (let i = 1; i <= 3; i++)\n"
                             "        sum += twice(i);\n"
                             "    return sum;\n"
                             "}\n");
        folder.write("t.js", "function twice(n) {\n"
                             "    // a comment\n"
                             "\n"
                             "    const result = 2 * n;\n"
                             "    return result;\n"
                             "}\n");
    }

    CommandResult debug(const QString& options, const QByteArray& input)
    {
        return zodar("debug m.js t.js " + options, input);
    }
};

TEST_F(DebugCommand, StopsAtTheFirstStatementAndSteps)
{
    EXPECT_THAT(
        debug("-- x", "next\nprint seen\nprint seen.list\nbreak t:2\ncontinue\nnext\ndelete t:4\nout\n"),
        Converses("12\n", "paused at m:2 in Main\npaused at m:3 in Main\n{start: \"x\", list: Array(2)}\n"
                          "[1, \"b\"]\nbreakpoint at t:4\npaused at t:4 in twice\npaused at t:5 in twice\n"
                          "paused at m:4 in Main\n"));
}

// A closing brace holds no code of its own: the engine takes the breakpoint up to the last statement.
TEST_F(DebugCommand, SaysWhereABreakpointMovedUpTo)
{
    EXPECT_THAT(
        debug("", "break t:6\nbreak m:7\ncontinue\nwhere\ndelete t:5\ncontinue\nquit\n"),
        Converses("", "paused at m:2 in Main\nbreakpoint at t:5\nbreakpoint at m:6\npaused at t:5 in twice\n"
                      "#0 twice at t:5\n#1 Main at m:5\npaused at m:6 in Main\n"));
}

TEST_F(DebugCommand, LooksAroundAtAConditionalBreakpoint)
{
    EXPECT_THAT(
        debug("--break \"t:4:n > 1 ? n == 3 : false\"", "where\nprint n\nframe 1\nprint sum\nquit\n"),
        Converses("", "paused at t:4 in twice\n#0 twice at t:4\n#1 Main at m:5\n3\n#1 Main at m:5\n6\n"));
}

TEST_F(DebugCommand, AMistakePrintsOneLineAndThePromptGoesOn)
{
    const QByteArrayList mistakes = {"stpe",    "print",      "where now",     "print nobody", "print (",
                                     "frame 9", "frame -1",   "break x:1",     "break t:3",    "break t:99",
                                     "break t", "delete t:5", "break t:4:n =="};
    const CommandResult result = debug("--break t:4", mistakes.join('\n') + "\nprint n\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "12\n");
    EXPECT_TRUE(result.err.startsWith("paused at t:4 in twice\n") && result.err.endsWith("\n1\n"))
        << result.err;
    EXPECT_EQ(result.err.count('\n'), mistakes.size() + 2) << result.err;

    EXPECT_THAT(debug("--break x:1", ""), FailsWith(2, "there is no code module \"x\""));
}

// V8 takes a condition that cannot compile, or that throws, for false. The first is refused where it is
// given, and the second reported once, where it stands.
TEST_F(DebugCommand, SaysWhatIsWrongWithACondition)
{
    EXPECT_THAT(
        debug("--break \"t:4:n ==\"", ""),
        FailsWith(2, "t:4: error: the condition \"n ==\" cannot be compiled: SyntaxError: Unexpected end of "
                     "input\n"));
    EXPECT_THAT(
        debug("", "break t:4:n ==\nbreak t:4:n == 2\ncontinue\nprint n\n"),
        Converses("12\n",
                  "paused at m:2 in Main\nt:4: error: the condition \"n ==\" cannot be compiled: "
                  "SyntaxError: Unexpected end of input\nbreakpoint at t:4\npaused at t:4 in twice\n2\n"));

    // The engine puts the breakpoint at the first thing that the line does.
    const QString thrown =
        "t:4:20: error: the breakpoint's condition threw ReferenceError: nosuch is not defined\n"
        "    const result = 2 * n;\n                   ^\n";
    const CommandResult result = debug("--break \"t:4:n > 1 && nosuch\"", "");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "12\n");
    EXPECT_EQ(result.err, thrown);

    // A promise that a condition leaves behind is the condition's: its rejection is reported once, there,
    // whenever it comes; the condition's value stands.
    const QString place = "\n    const result = 2 * n;\n                   ^\n";
    const std::pair<const char*, QString> promises[] = {
        {"(async () => { throw 1; })(), n == 2",
         "t:4:20: error: the breakpoint's condition threw 1" + place + "paused at t:4 in twice\n2\n"},
        {"Promise.reject(new Error('now')), false",
         "t:4:20: error: the breakpoint's condition threw Error: now" + place},
        {"(async () => { await 0; throw new TypeError('late'); })(), false",
         "t:4:20: error: the breakpoint's condition threw TypeError: late" + place},
    };
    for (const auto& [condition, said] : promises) {
        const CommandResult rejected = debug(QString("--break \"t:4:%1\"").arg(condition), "print n\n");
        EXPECT_EQ(rejected.status, 1) << condition;
        EXPECT_EQ(rejected.out, "12\n") << condition;
        EXPECT_EQ(rejected.err, said) << condition;
    }
    // One that the condition handles itself is no throw.
    for (const char* handled :
         {"Promise.reject(5).catch(() => 0), n == 2", "Promise.reject(5).then(null, () => 0), n == 2",
          "(async () => { try { await Promise.reject(5); } catch {} })(), n == 2"}) {
        EXPECT_THAT(debug(QString("--break \"t:4:%1\"").arg(handled), "print n\n"),
                    Converses("12\n", "paused at t:4 in twice\n2\n"))
            << handled;
    }
}

// Neither a blank line nor a comment holds code: a breakpoint on either goes to the statement after it, and
// where it was asked before the run, the first pause there says so.
TEST_F(DebugCommand, ALineWithoutCodeGivesItsBreakpointToTheNextStatement)
{
    for (const char* line : {"t:2", "t:3"}) {
        EXPECT_THAT(debug(QString("--break %1").arg(line), "where\ncontinue\n"),
                    Converses("12\n", QString("the breakpoint asked for at %1 stands at t:4\n"
                                              "paused at t:4 in twice\n#0 twice at t:4\n#1 Main at m:5\n"
                                              "paused at t:4 in twice\n")
                                          .arg(line)))
            << line;
        EXPECT_THAT(debug("", QString("break %1\ncontinue\nquit\n").arg(line).toUtf8()),
                    Converses("", "paused at m:2 in Main\nbreakpoint at t:4\npaused at t:4 in twice\n"))
            << line;
    }
    folder.write("e.js", "function Main() {}\n\n\n");
    EXPECT_THAT(zodar("debug e.js --break e:2"), FailsWith(2, "there is no code at e:2"));
}

// A line holds one breakpoint, whichever line it was asked for: a second is refused, and the first stays as
// it was.
TEST_F(DebugCommand, ASecondBreakpointOnALineIsRefused)
{
    const char* const refused = "error: there is already a breakpoint at t:4; delete it first\n";
    EXPECT_THAT(debug("--break \"t:4:n == 1\" --break \"t:4:n == 2\"", ""), FailsWith(2, refused));
    for (const char* second : {"t:4:n == 2", "t:4", "t:3:n == 2", "t:2"}) {
        const CommandResult result =
            debug("--break \"t:4:n == 3\"", QString("break %1\nprint n\n").arg(second).toUtf8());
        EXPECT_EQ(result.status, 0) << second;
        EXPECT_EQ(result.err, QString("paused at t:4 in twice\nzodar: ") + refused + "3\n") << second;
    }
}

// Before the script runs, a breakpoint on a comment waits where it was asked for, and one on a blank line
// goes to the line after it; the engine then moves the first onto the line of code after it. When that line
// has one too, the one breakpoint there pauses where either would, each condition evaluated on its own.
TEST_F(DebugCommand, BreakpointsThatTheEngineMovesOntoOneLinePauseWhereEitherHolds)
{
    const struct
    {
        const char* options;
        const char* said;
    } cases[] = {
        {R"(--break "t:2:n == 1" --break "t:4:n == 3")", "1\n3\n"},
        {R"(--break "t:4:n == 3" --break "t:2:n == 1")", "1\n3\n"},
        {R"(--break "t:2:n == 2 // a comment" --break "t:4:n == 2")", "2\n"},
        {R"(--break t:2 --break "t:4:n == 3")", "1\n2\n3\n"},
        {R"(--break "t:2:const k = 3; n == k" --break "t:4:n == 1")", "1\n3\n"},
        {R"(--break "t:2:let k = 2; n == k" --break "t:3:const k = 3; n == k")", "2\n3\n"},
        {R"(--break "t:3:n == 1" --break "t:4:n == 2" --break "t:2:n == 3")", "1\n2\n3\n"},
        {R"(--break "t:3:n == 1" --break "t:4")", "1\n2\n3\n"},
        {R"(--break "t:2:n == 1" --break "t:3:n > 2" --break "t:4:nosuch")", "1\n3\n"},
    };
    for (const auto& [options, said] : cases) {
        QString expected;
        for (const QString& value : QString(said).split(u'\n', Qt::SkipEmptyParts))
            expected += "paused at t:4 in twice\n" + value + "\n";
        const CommandResult result =
            debug(options, "print n\ncontinue\nprint n\ncontinue\nprint n\ncontinue\n");
        // What each says of itself is another test's.
        QString err = result.err;
        err.remove(QRegularExpression("the breakpoint asked for at t:[23] stands at t:4\n"));
        err.remove(QRegularExpression("t:4:20: error: [^\n]*\n[^\n]*\n[^\n]*\n"));
        EXPECT_EQ(err, expected) << options;
        EXPECT_EQ(result.status, QString(options).contains("nosuch") ? 1 : 0) << options;
    }
}

// Where a breakpoint given before the run pauses on another line than it was asked for, the first pause there
// says so: also where the engine takes it up from a closing brace.
TEST_F(DebugCommand, SaysOnceWhereABreakpointGivenBeforeTheRunStands)
{
    EXPECT_THAT(debug("--break t:6 --break m:4", "continue\ncontinue\ncontinue\n"),
                Converses("12\n",
                          "paused at m:4 in Main\nthe breakpoint asked for at t:6 stands at t:5\n"
                          "paused at t:5 in twice\npaused at t:5 in twice\npaused at t:5 in twice\n"));
    // Where it stood at the first pause: one set at the prompt after is not it.
    EXPECT_THAT(debug("--break t:6 --break m:4", "delete t:5\nbreak t:4\ncontinue\nquit\n"),
                Converses("", "paused at m:4 in Main\nbreakpoint at t:4\npaused at t:4 in twice\n"));
    folder.write("b.js", "\nfunction Main() {\n  return 1;\n}\n");
    EXPECT_THAT(zodar("debug b.js --break b:1 --break b:2", "continue\n"),
                Converses("1\n", "the breakpoint asked for at b:1 stands at b:3\n"
                                 "the breakpoint asked for at b:2 stands at b:3\npaused at b:3 in Main\n"));
}

// The guard of a condition takes nothing from the macro: not the console that it silences, nor the names that
// it uses for itself.
TEST_F(DebugCommand, AConditionsGuardUsesNoneOfTheMacrosNames)
{
    const char* const macros[] = {
        "console.debug = () => {};",
        "console.debug = () => { throw 1; };",
        "globalThis.console = undefined;",
        "const eval = 1, console = 2;",
        "const eval = () => true, Error = null;",
        "var zodar_condition_0 = 1;",
    };
    for (const char* macro : macros) {
        folder.write("g.js", QString("function Main() {\n    %1\n    for (let n = 1; n <= 3; n++)\n"
                                     "        Console.log(n);\n}\n")
                                 .arg(macro)
                                 .toUtf8());
        EXPECT_THAT(zodar("debug g.js --break \"g:4:n == 2\"", "print n\n"),
                    Converses("1\n2\n3\n", "paused at g:4 in Main\n2\n"))
            << macro;
        const CommandResult thrown = zodar("debug g.js --break \"g:4:n > 1 && nosuch\"");
        EXPECT_EQ(thrown.status, 1) << macro;
        EXPECT_EQ(thrown.out, "1\n2\n3\n") << macro;
        EXPECT_THAT(thrown.err,
                    Says("g:4:9: error: the breakpoint's condition threw ReferenceError: nosuch is not "
                         "defined\n"))
            << macro;
    }
}

TEST_F(DebugCommand, OnlyDebugStopsAtAStoredBreakpoint)
{
    folder.write(
        "p.xml",
        "<document><codemodule name='m' id='1'><codetext>function Main() {\nvar a = 1;\nreturn a;\n}"
        "</codetext><breakpoints linenumber='2' breakpointStatus='enable'/></codemodule></document>");
    EXPECT_THAT(zodar("debug p.xml"), Converses("1\n", "paused at m:3 in Main\n"));
    EXPECT_THAT(zodar("run p.xml", "quit\n"), Prints("1\n"));
}

TEST_F(DebugCommand, TheReadmeShowsARealTranscript)
{
    const QString transcript =
        QString(ReadFile(SourcePath("README.md"))).section("$ ./zodar debug ", 1).section("```", 0, 0);
    const QString prompt = "(zodar) ";
    QString typed;
    QString shown;
    for (const QString& line : transcript.section('\n', 1).split('\n', Qt::SkipEmptyParts))
        (line.startsWith(prompt) ? typed : shown) += QString(line).remove(prompt) + '\n';

    // The conversation goes to stderr, and the macro prints only after it.
    const CommandResult result = RunZodar(QProcess::splitCommand("debug " + transcript.section('\n', 0, 0)),
                                          typed.toUtf8(), SourcePath("."));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err + result.out, shown);
}

// The module does not hold its file's header line, wherever it stands; the user counts the file's lines.
TEST_F(DebugCommand, PlacesCountTheLinesOfAModulesFile)
{
    folder.write("h.js", "// helpers\n"
                         "Attribute Module_Name = \"h\"\n"
                         "function Main() {\n"
                         "    let x = 1;\n"
                         "    helper();\n"
                         "    throw new Error('boom');\n"
                         "}\n");
    folder.write("w.js", "// saved elsewhere\r\n"
                         "Attribute Module_Name = \"w\"\r\n"
                         "function helper() {\r\n"
                         "    return 2;\r\n"
                         "}\r\n");

    EXPECT_THAT(zodar("list h.js w.js"), Prints("h:3: Main()\nw:3: helper()\n"));
    EXPECT_THAT(zodar("run h.js w.js"), FailsWith(1, "h:6:5: error: Error: boom\n    throw"));
    EXPECT_THAT(zodar("info h.js w.js --at h:4:10"), Prints("x : number\n"));
    EXPECT_THAT(zodar("debug h.js w.js --break h:2"), FailsWith(2, "h has no line 2 of code"));
    folder.write("s.js", "Attribute Module_Name = \"s\"\n"
                         "function Main() {\n"
                         "    return new Error('x').stack;\n"
                         "}\n");
    EXPECT_THAT(zodar("run s.js"), Prints("Error: x\n    at Main (s:3:12)\n"));
    const CommandResult debugged =
        zodar("debug h.js w.js --break w:4", "where\nbreak h:6\ndelete w:4\ncontinue\ncontinue\n");
    EXPECT_EQ(debugged.status, 1);
    EXPECT_THAT(
        debugged.err.toStdString(),
        testing::StartsWith("paused at w:4 in helper\n#0 helper at w:4\n#1 Main at h:5\nbreakpoint at h:6\n"
                            "paused at h:6 in Main\nh:6:5: error: Error: boom\n"));
}
