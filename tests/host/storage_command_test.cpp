#include "command_test.h"

#include <os/descriptor.h>
#include <suite/dirs.h>
#include <suite/settings.h>

#include <QDir>
#include <QDirIterator>

#include <functional>
#include <span>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

namespace {

class StorageCommand : public CommandTest
{
protected:
    // Each command, given "--output out", fails with status 2 and its message, and "out" keeps "precious".
    void expectRefusedKeepingOut(std::span<const std::pair<const char*, const char*>> cases)
    {
        folder.write("out", "precious");
        for (const auto& [arguments, message] : cases) {
            EXPECT_THAT(zodar(QString(arguments) + " --output out"), FailsWith(2, message)) << arguments;
            EXPECT_EQ(folder.read("out"), "precious");
        }
    }
};

QByteArray document(const QByteArrayList& moduleNames)
{
    QByteArray modules;
    for (const QByteArray& name : moduleNames)
        modules +=
            "<codemodule name=\"" + name + "\" id=\"1\"><codetext>function f() {}</codetext></codemodule>";
    return "<document>" + modules + "</document>";
}

// Each name below the folder, hidden ones too, with its kind and permissions, where it leads and what it
// holds if it is a file.
QStringList everythingIn(const QString& folder)
{
    QStringList names;
    for (QDirIterator entry(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
         entry.hasNext();) {
        const QString path = entry.next();
        struct stat status = {};
        lstat(QFile::encodeName(path).constData(), &status);
        const QFileInfo file(path);
        names.append(path + " " + QString::number(status.st_mode, 8) + " " + file.symLinkTarget() + " "
                     + (file.isFile() ? ReadFile(path) : QByteArray()));
    }
    names.sort();
    return names;
}

// The first disk below /dev, or nothing.
QString blockDevice()
{
    for (QDirIterator entry("/dev", QDir::System); entry.hasNext();) {
        struct stat status = {};
        if (stat(QFile::encodeName(entry.next()).constData(), &status) == 0 && S_ISBLK(status.st_mode))
            return entry.filePath();
    }
    return {};
}

// A program and its arguments, run in `folder` with the calls named failing for every file below `below`, as
// tests/failing_calls makes them fail.
CommandResult runWithFailingCalls(const QStringList& calls, const QString& below, const QStringList& program,
                                  const QString& folder)
{
    const QStringList environment = {
        "LD_PRELOAD=" + BuildPath("tests/libfailing_calls.so"),
        "ZODAR_FAILING_CALLS=" + calls.join(u','),
        "ZODAR_FAILING_BELOW=" + QFileInfo(below).canonicalFilePath(),
        // The sanitizers' runtime would rather come first.
        "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0",
    };
    return RunProgram("/usr/bin/env", environment + program, {}, folder);
}

// The command with a socket for its stdout, as a service manager's journal gives one: its status, and what
// came through the socket.
std::pair<int, QByteArray> runWithSocketForStdout(const QStringList& arguments, const QString& folder)
{
    ZodarArguments argv(arguments);
    const QByteArray workingFolder = QFile::encodeName(folder);

    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return {-1, {}};
    const pid_t child = fork();
    if (child == 0) {
        if (dup2(sockets[1], STDOUT_FILENO) == STDOUT_FILENO && chdir(workingFolder.constData()) == 0)
            execv(argv.argv()[0], argv.argv());
        _exit(127);
    }
    close(sockets[1]);
    const os::Descriptor received(sockets[0]);
    const QByteArray bytes = ReadToEnd(received.get());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return {-1, bytes};
    return {WEXITSTATUS(status), bytes};
}

} // namespace

TEST_F(StorageCommand, PackThenUnpackGivesTheCodeBack)
{
    const QByteArray code =
        "\n  // <&> &#x41; \"q\" \f \xF0\x9F\x98\x80\nfunction One(a, b) {\n\treturn a < b;\n}\n\n";
    const QByteArray named = "Attribute Module_Name = \"Tools\"\nfunction Two() {}";
    folder.write("module1.js", code);
    folder.write("other.js", named);
    folder.write("blank.js", " \n");

    EXPECT_THAT(zodar("pack module1.js other.js blank.js --output p.xml"), Prints(""));
    EXPECT_THAT(zodar("list p.xml"), Prints("module1:3: One(a, b)\nTools:1: Two()\n"));
    EXPECT_THAT(zodar("unpack p.xml --output out/src"), Prints(""));
    EXPECT_EQ(folder.read("out/src/module1.js"), "Attribute Module_Name = \"module1\"\n" + code);
    EXPECT_EQ(folder.read("out/src/Tools.js"), named);
    EXPECT_EQ(folder.read("out/src/blank.js"), "Attribute Module_Name = \"blank\"\n \n");
    EXPECT_EQ(QDir(folder.filePath("out/src"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              3);
}

TEST_F(StorageCommand, UnusableInputIsNamedAndNothingIsWritten)
{
    folder.write("a.js", "function f() {}");
    folder.write("A.js", "");
    folder.write("again.js", "Attribute Module_Name = \"a\"\n");
    folder.write("bad.js", "Attribute Module_Name = \"x/y\"\n");
    folder.write("latin.js", "\n// gr\xFCn");
    folder.write("code.uf", "<document/>");
    folder.write("cut.xml", "<document>\n<name>x</name>\n<codemodule>\n</document>");
    folder.write("deep.xml", QByteArray("<a>").repeated(100'000) + QByteArray("</a>").repeated(100'000));
    folder.write("empty.xml", "");
    folder.write("escape.xml", document({"../x"}));
    folder.write("twice.xml", document({"m", "m"}));

    const std::pair<const char*, const char*> cases[] = {
        {"pack missing.xml", "missing.xml: error: cannot be read"},
        {"pack missing.js", "missing.js: error: cannot be read"},
        {"pack out", "out: error: is neither"},
        {"pack cut.xml", "cut.xml:4: error: malformed XML"},
        {"pack deep.xml", "deep.xml:1: error: the root element <a> is not a project's"},
        {"pack empty.xml", "empty.xml:1: error: malformed XML"},
        {"pack twice.xml escape.xml", "only one project document"},
        {"pack a.js a.js", "a.js: error: there is a module named \"a\""},
        {"pack a.js A.js", "A.js: error: there is a module named \"A\""},
        {"pack a.js again.js", "again.js: error: there is a module named \"a\""},
        {"pack bad.js", "\"x/y\" cannot be the name"},
        {"pack latin.js", "latin.js:2: error: this is not UTF-8"},
        {"pack code.uf", "holds no form"},
        {"unpack escape.xml", "escape.xml: error: a module's name is taken, or cannot be"},
        {"unpack twice.xml", "twice.xml: error: a module's name is taken, or cannot be"},
        {"unpack a.js", "is no project document"},
    };
    expectRefusedKeepingOut(cases);
}

TEST_F(StorageCommand, AFailedUnpackLeavesTheFolderAsItWas)
{
    folder.write("p.xml", document({"a", "b"}));
    QDir(folder.path()).mkpath("out/b.js");
    folder.write("out/a.js", "old");

    EXPECT_THAT(zodar("unpack p.xml --output out"), FailsWith(2, "b.js: error: cannot be written"));
    EXPECT_EQ(folder.read("out/a.js"), "old");
    EXPECT_THAT(zodar("pack p.xml --output nowhere/p.xml"), FailsWith(2, "cannot be written"));
}

// However two names lead to one file, one module would be lost.
TEST_F(StorageCommand, UnpacksNoTwoModulesIntoOneFile)
{
    folder.write("p.xml", document({"A", "B"}));
    const auto linked = [this](const char* target, const char* name) {
        return QFile::link(target, folder.filePath(name));
    };
    const auto hard = [this](const char* target, const char* name) {
        return link(QFile::encodeName(folder.filePath(target)), QFile::encodeName(folder.filePath(name)))
               == 0;
    };
    const auto everything = [this] { return everythingIn(folder.path()); };
    const std::vector<std::function<bool()>> cases = {
        [&] { return folder.write("out/B.js", "old B").size() && linked("B.js", "out/A.js"); },
        [&] { return linked("B.js", "out/A.js"); },
        [&] { return linked("../out/./B.js", "out/A.js"); },
        [&] { return folder.write("out/B.js", "old B").size() && hard("out/B.js", "out/A.js"); },
        [&] { return linked("../x.js", "out/A.js") && linked("../x.js", "out/B.js"); },
        [&] {
            return folder.write("x.js", "old x").size() && linked("../x.js", "out/A.js")
                   && linked("../x.js", "out/B.js");
        },
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        QDir(folder.filePath("out")).removeRecursively();
        QFile::remove(folder.filePath("x.js"));
        QDir(folder.path()).mkpath("out");
        ASSERT_TRUE(cases[index]()) << index;
        const QStringList before = everything();

        EXPECT_THAT(zodar("unpack p.xml --output out"),
                    FailsWith(2, "out/B.js: error: cannot be written: it leads to the same file as"))
            << index;
        EXPECT_EQ(everything(), before) << index;
    }
}

// The devices are reached through links, so that no rename can reach them.
TEST_F(StorageCommand, OutputThatIsNoRegularFileIsWrittenInto)
{
    folder.write("p.xml", document({"a", "b"}));
    QDir(folder.path()).mkpath("out");
    const QByteArray pipe = QFile::encodeName(folder.filePath("out/a.js"));
    ASSERT_EQ(mkfifo(pipe, 0600), 0);
    os::Descriptor reader(open(pipe, O_RDONLY | O_NONBLOCK));
    QFile::link("../b.txt", folder.filePath("out/b.js"));
    QFile::link("/dev/full", folder.filePath("full"));

    EXPECT_THAT(zodar("unpack p.xml --output out"), Prints(""));
    const QByteArray module = "Attribute Module_Name = \"a\"\nfunction f() {}";
    char received[100] = {};
    EXPECT_EQ(read(reader.get(), received, sizeof received), module.size());
    EXPECT_EQ(received, module);
    EXPECT_TRUE(QFileInfo(folder.filePath("out/b.js")).isSymLink());
    EXPECT_EQ(folder.read("b.txt"), "Attribute Module_Name = \"b\"\nfunction f() {}");

    const CommandResult printed = zodar("pack p.xml --output /dev/stdout");
    EXPECT_EQ(printed.status, 0);
    EXPECT_THAT(printed.out.toStdString(), testing::HasSubstr("<codemodule name=\"b\""));
    EXPECT_THAT(zodar("pack p.xml --output full"),
                FailsWith(2, "full: error: cannot be written: No space left"));
    reader = os::Descriptor();
    EXPECT_THAT(zodar("pack p.xml --output out/a.js"), FailsWith(2, "nothing reads from it"));
    for (const QString& path : {QString("/dev/full"), folder.filePath("out/a.js")})
        EXPECT_FALSE(QFileInfo(path).isFile()) << path;
}

// A pipe can be read only once; a file that is read twice may have changed in between.
TEST_F(StorageCommand, ReadsEachInputOnce)
{
    folder.write("document", document({"a"}));
    folder.write("code", "function g() {}");
    for (const char* pipe : {"p.xml", "b.js"})
        ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath(pipe)), 0600), 0);
    QProcess writer;
    writer.setWorkingDirectory(folder.path());
    writer.start("/bin/sh", {"-c", "cat document > p.xml & cat code > b.js & wait"});
    ASSERT_TRUE(writer.waitForStarted());

    EXPECT_THAT(zodar("pack p.xml b.js --output out.xml"), Prints(""));
    writer.kill();
    writer.waitForFinished();
    EXPECT_THAT(zodar("list out.xml"), Prints("a:1: f()\nb:1: g()\n"));
}

// What stands for one of the command's own descriptors is written through that descriptor, as `run` prints,
// and not opened again: a closed stdout may since hold a file open for reading only, and a socket cannot be
// opened.
TEST_F(StorageCommand, WritesThroughItsOwnDescriptors)
{
    folder.write("p.xml", document({"a"}));
    const std::string module = "<codemodule name=\"a\"";
    for (const QString output : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        const CommandResult printed = zodar("pack p.xml --output " + output);
        EXPECT_EQ(printed.status, 0) << output;
        EXPECT_THAT(printed.out.toStdString(), testing::HasSubstr(module)) << output;
        const auto [status, received] =
            runWithSocketForStdout({"pack", "p.xml", "--output", output}, folder.path());
        EXPECT_EQ(status, 0) << output;
        EXPECT_THAT(received.toStdString(), testing::HasSubstr(module)) << output;
        EXPECT_THAT(RunZodarWithClosed(STDOUT_FILENO, {"pack", "p.xml", "--output", output}, folder.path()),
                    FailsWith(2, output + ": error: cannot be written: Bad file descriptor"));
    }
    EXPECT_THAT(zodar("pack p.xml --output /dev/fd/0"),
                FailsWith(2, "/dev/fd/0: error: cannot be written: Bad file descriptor"));
}

// By identity: however the path is spelt, and through links of either kind.
TEST_F(StorageCommand, NoInputIsTheOutput)
{
    const QByteArray module = "function f() {}";
    folder.write("h.js", module);
    folder.write("p.xml", document({"a"}));
    QFile::link("h.js", folder.filePath("soft.js"));
    ASSERT_EQ(
        link(QFile::encodeName(folder.filePath("h.js")), QFile::encodeName(folder.filePath("hard.xml"))), 0);
    QDir(folder.path()).mkpath("out");
    QFile::link("../p.xml", folder.filePath("out/a.js"));

    const std::pair<const char*, const char*> cases[] = {
        {"pack h.js --output h.js", "h.js: error: is one of the files to pack"},
        {"pack h.js --output ./h.js", "./h.js: error: is one of the files to pack"},
        {"pack soft.js --output h.js", "h.js: error: is one of the files to pack"},
        {"pack h.js --output soft.js", "soft.js: error: is one of the files to pack"},
        {"pack h.js --output hard.xml", "hard.xml: error: is one of the files to pack"},
        {"unpack p.xml --output out", "out/a.js: error: is the project document to unpack"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_THAT(zodar(arguments), FailsWith(2, message)) << arguments;
        EXPECT_EQ(folder.read("h.js"), module);
        EXPECT_EQ(folder.read("p.xml"), document({"a"}));
    }
}

TEST_F(StorageCommand, WhatTheReaderWouldDropIsRefused)
{
    const QByteArray form = "<dlgmodule name=\"One\"><form Caption=\"x\"/></dlgmodule>";
    folder.write("two.uf", "<document>" + form + "\n<dlgmodule name=\"Zw\xC3\xB6\"/></document>");
    folder.write("more.uf", "<document>" + form + "\n<codemodule name=\"c\"/></document>");
    folder.write("one.uf", "<document>" + form + "</document>");
    folder.write("unknown.xml", "<document>\n<name>p</name>\n<notes>x</notes>\n</document>");
    folder.write("again.xml", "<document>\n<extention a=\"1\"/>\n<extention a=\"2\"/>\n</document>");
    folder.write("foreign.xml", "<?xml version=\"1.0\"?>\n<Document><name>p</name></Document>");
    folder.write("stale.xml",
                 "<document>\n<codemodule name=\"m\"><codetext>function f() {}</codetext></codemodule>\n"
                 "<functionsdata>\n<functiondata name=\"f\"/>\n<functiondata name=\"Gone\"/>\n"
                 "</functionsdata></document>");

    const std::pair<const char*, const char*> cases[] = {
        {"pack two.uf", "two.uf:2: error: the second form \"Zw\u00F6\" would be lost"},
        {"pack more.uf", "more.uf:2: error: the element <codemodule> would be lost"},
        {"pack unknown.xml", "unknown.xml:3: error: the unknown element <notes> would be lost"},
        {"pack again.xml one.uf", "again.xml:3: error: a second <extention> element would be lost"},
        {"pack stale.xml", "stale.xml:5: error: the data of \"Gone\" would be lost"},
        {"pack foreign.xml",
         "foreign.xml:2: error: the root element <Document> is not a project's, and would be lost"},
    };
    expectRefusedKeepingOut(cases);
    EXPECT_THAT(zodar("pack one.uf --output p.xml"), Prints(""));
}

// The library judges what it reads, and each command refuses a document of which it would lose a part. What
// it reads whole is taken.
TEST_F(StorageCommand, ActsOnWhatTheLibraryCouldNotReadWhole)
{
    const auto project = [](const QByteArray& module) { return "<document>" + module + "</document>"; };
    const auto module = [](const QByteArray& content) {
        return "<codemodule name=\"m\" id=\"1\">" + content + "</codemodule>";
    };
    const struct
    {
        QByteArray stored;
        const char* message; // or none, for the code "var a = 1;"
    } cases[] = {
        {project(module("<codetext>var a<!-- c --> = 1;</codetext>")), nullptr},
        {project(module("<codetext>var a<![CDATA[ = ]]>1;</codetext>")), nullptr},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
             + project(module("<codetext>var a = 1;</codetext><!-- \xE9 -->")),
         nullptr},
        {project(module("<codetext>var a<b/> = 1;</codetext>")),
         "a text in it cannot be read as it is stored"},
        {project(module("<codetext>var a = 1;\xFF</codetext>")),
         "a text in it cannot be read as it is stored"},
        {project(module("<codetext>var a = &#xD800;</codetext>")),
         "a text in it cannot be read as it is stored"},
        {"<!DOCTYPE document>" + project(module("<codetext>var a = 1;</codetext>")),
         "it declares a document type"},
        {project(module("<codetext>var a = 1;</codetext>")) + QByteArray(1, '\0') + "<a/>",
         "something after its root element"},
        {project(module("var stray = 1;<codetext>var a = 1;</codetext>")),
         "a text in it cannot be read as it is stored"},
        {project(module("<codetext>a</codetext><codetext>var a = 1;</codetext>")),
         "a text in it cannot be read as it is stored"},
    };
    for (const auto& [stored, message] : cases) {
        folder.write("p.xml", stored);
        for (const char* command : {"list p.xml", "unpack p.xml --output out"}) {
            const CommandResult result = zodar(command);
            if (message) {
                EXPECT_THAT(result, FailsWith(2, "p.xml: error: " + QString(message)))
                    << stored.toStdString();
            } else {
                EXPECT_THAT(result, Prints("")) << stored.toStdString();
            }
        }
        if (!message) {
            EXPECT_EQ(folder.read("out/m.js"), "Attribute Module_Name = \"m\"\nvar a = 1;");
        }
        QDir(folder.filePath("out")).removeRecursively();
    }

    // The same holds for a form's file.
    for (const QByteArray& form :
         {QByteArray("<form Caption='\xFF'/>"), QByteArray("<form>stray</form>"),
          QByteArray("<form><control kind='ListBox' name='L'><item Text='a'><cell>b<i/>"
                     "</cell></item></control></form>")}) {
        folder.write("f.uf", "<document><dlgmodule name='F'>" + form + "</dlgmodule></document>");
        EXPECT_THAT(zodar("pack f.uf --output q.xml"),
                    FailsWith(2, "f.uf: error: a text in it cannot be read as it is stored"))
            << form.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("q.xml")));
    }

    // What a project does not hold is lost only when it is stored again.
    folder.write("p.xml",
                 project(module("<codetext>var a = 1;</codetext><a>" + QByteArray("<a>").repeated(299)
                                + QByteArray("</a>").repeated(300))));
    EXPECT_THAT(zodar("pack p.xml --output q.xml"),
                FailsWith(2, "p.xml: error: it holds what a project does not"));
    EXPECT_THAT(zodar("list p.xml"), Prints(""));
}

// A file size limit fails a write as a full disk does.
TEST_F(StorageCommand, AFailedWriteSaysWhy)
{
    constexpr unsigned long kLimit = 200;
    folder.write("big.js", "function f() {}\n" + QByteArray("// more\n").repeated(kLimit));
    ASSERT_THAT(zodar("pack big.js --output p.xml"), Prints(""));
    folder.write("file", "");
    CommandResult pack, unpack;
    {
        const FileSizeLimit full(kLimit);
        pack = zodar("pack p.xml --output big.xml");
        unpack = zodar("unpack p.xml --output out");
    }
    EXPECT_THAT(pack, FailsWith(2, "big.xml: error: cannot be written: File too large"));
    EXPECT_THAT(unpack, FailsWith(2, "out/big.js: error: cannot be written: File too large"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("out")));
    EXPECT_THAT(zodar("unpack p.xml --output file/out"),
                FailsWith(2, "file/out: error: cannot be made a folder: Not a directory"));

    const QString settings = vrx::KVersionSettings().fileName();
    QFile::remove(settings);
    ASSERT_TRUE(QDir().mkpath(settings));
    EXPECT_THAT(zodar("set DisAllowIdRedeclaration true"),
                FailsWith(2, settings + ": error: the setting cannot be stored: Is a directory"));
    QDir().rmdir(settings);
}

// Every call that packing and unpacking make on their files fails, alone and beside another: the inputs' and
// the outputs', or the outputs' only; and a write takes nothing. Where the command cannot do without the call
// it ends with status 2, names the call, and leaves the folder as it was, with no hidden file; where it can,
// as without hard links, it does its work.
TEST_F(StorageCommand, AFailingCallEndsTheCommandAndLeavesTheFolderAsItWas)
{
    const QStringList made = {"open", "read", "write", "fsync", "link", "rename", "ftruncate"};
    std::vector<QStringList> failing;
    for (qsizetype first = 0; first < made.size(); ++first) {
        failing.push_back({made[first]});
        for (qsizetype second = first + 1; second < made.size(); ++second)
            failing.push_back({made[first], made[second]});
    }
    failing.push_back({"write:0"});
    folder.write("p.xml", document({"A", "B"}));
    folder.write("A.js", "function A() {}");
    ASSERT_THAT(zodar("unpack p.xml --output unpacked"), Prints(""));
    ASSERT_THAT(zodar("pack A.js --output packed.xml"), Prints(""));

    const struct
    {
        const char* arguments;
        QStringList results; // what "out" holds afterwards, as the command run without failures leaves it
        bool readsWhatItReplaces; // as it copies a file that it cannot give a second name
    } commands[] = {
        {"pack A.js --output out/p.xml", {"p.xml"}, false},
        {"unpack p.xml --output out", {"A.js", "B.js"}, true},
    };
    const QMap<QString, QString> expected = {{"p.xml", folder.read("packed.xml")},
                                             {"A.js", folder.read("unpacked/A.js")},
                                             {"B.js", folder.read("unpacked/B.js")}};
    for (const auto& [arguments, results, readsWhatItReplaces] : commands) {
        for (const bool inputsFail : {true, false}) {
            for (const QStringList& calls : failing) {
                SCOPED_TRACE(
                    QString("%1, %2 failing for %3")
                        .arg(arguments, calls.join(" and "), inputsFail ? "all files" : "the outputs")
                        .toStdString());
                QDir(folder.filePath("out")).removeRecursively();
                QDir(folder.path()).mkpath("out");
                for (const QString& name : results)
                    folder.write("out/" + name, "old " + name.toUtf8());
                const QStringList before = everythingIn(folder.path());
                const auto has = [&](const QString& call) {
                    return calls.contains(call) || calls.contains(call + ":0");
                };
                const bool fails = has("open") || has("write") || has("fsync") || has("rename")
                                   || (has("read") && (inputsFail || (readsWhatItReplaces && has("link"))));

                const CommandResult result = runWithFailingCalls(
                    calls, inputsFail ? folder.path() : folder.filePath("out"),
                    QStringList{vrx::dirs::launchExePath()} + QProcess::splitCommand(QString(arguments)),
                    folder.path());
                if (fails) {
                    EXPECT_EQ(result.status, 2);
                    EXPECT_TRUE(std::ranges::any_of(calls, [&](const QString& call) {
                        return result.err.contains("(" + call.section(u':', 0, 0) + ")\n");
                    })) << result.err;
                    EXPECT_EQ(everythingIn(folder.path()), before);
                    continue;
                }
                EXPECT_THAT(result, Prints(""));
                EXPECT_EQ(
                    QDir(folder.filePath("out"))
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                    results);
                for (const QString& name : results)
                    EXPECT_EQ(folder.read("out/" + name), expected[name]) << name;
            }
        }
    }
}

// Without hard links an old file is kept as a copy, which takes its place again when a later file fails: the
// copy has all of its permissions, whatever the umask.
TEST_F(StorageCommand, AnOldFileKeptAsACopyComesBackAsItWas)
{
    folder.write("p.xml", document({"A", "B"}));
    for (const mode_t mode : {0666, 02775, 0604}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        QDir(folder.filePath("out")).removeRecursively();
        QDir(folder.path()).mkpath("out");
        ASSERT_EQ(chmod(QFile::encodeName(folder.write("out/A.js", "old A")).constData(), mode), 0);
        // A device that takes nothing, which is written into once the files are in place.
        ASSERT_TRUE(QFile::link("/dev/full", folder.filePath("out/B.js")));
        const QStringList before = everythingIn(folder.path());
        const CommandResult result =
            runWithFailingCalls({"link"}, folder.filePath("out"),
                                {"/bin/sh", "-c", R"(umask 077 && exec "$0" unpack p.xml --output out)",
                                 vrx::dirs::launchExePath()},
                                folder.path());
        EXPECT_THAT(result,
                    FailsWith(2, "out/B.js: error: cannot be written: No space left on device (write)"));
        EXPECT_EQ(everythingIn(folder.path()), before);

        // A new file that does take the old one's place has its permissions too, set-group bit and all.
        folder.write("one.xml", document({"A"}));
        const CommandResult replaced = RunProgram(
            "/bin/sh",
            {"-c", R"(umask 077 && exec "$0" unpack one.xml --output out)", vrx::dirs::launchExePath()}, {},
            folder.path());
        EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
        struct stat status = {};
        ASSERT_EQ(stat(QFile::encodeName(folder.filePath("out/A.js")).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
}

// Neither a device nor a pipe that never ends can keep the command reading: a device is refused at once, and
// a file is read no further than any project could reach.
TEST_F(StorageCommand, AnInputThatNeverEndsIsRefused)
{
    constexpr qint64 kLongest = qint64(64) << 20;
    for (const char* name : {"zero.js", "zero.xml"})
        QFile::link("/dev/zero", folder.filePath(name));
    QFile::link("/dev/urandom", folder.filePath("random.js"));
    QFile::link("/dev/null", folder.filePath("null.uf"));
    // A disk's node, made here where that is allowed; it is refused before it is opened.
    const bool hasDisk =
        mknod(QFile::encodeName(folder.filePath("disk.js")), S_IFBLK | 0600, makedev(7, 0)) == 0
        || QFile::link(blockDevice(), folder.filePath("disk.js"));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("endless.js")), 0600), 0);
    QFile longest(folder.write("longest.js", ""));
    ASSERT_TRUE(longest.resize(kLongest));
    QFile longer(folder.write("longer.xml", ""));
    ASSERT_TRUE(longer.resize(kLongest + 1));
    QProcess writer;
    writer.setWorkingDirectory(folder.path());
    writer.start("/bin/sh", {"-c", "exec cat /dev/zero > endless.js"});
    ASSERT_TRUE(writer.waitForStarted());

    const std::pair<const char*, const char*> cases[] = {
        {"pack zero.js --output out", "zero.js: error: is a device, not a file"},
        {"run random.js", "random.js: error: is a device, not a file"},
        {"unpack zero.xml --output out", "zero.xml: error: is a device, not a file"},
        {"check null.uf", "null.uf: error: is a device, not a file"},
        {"list endless.js", "endless.js: error: is longer than 64 MiB"},
        {"pack longer.xml --output out", "longer.xml: error: is longer than 64 MiB"},
        {"pack longest.js --output out", "longest.js:1: error: this is not UTF-8 text"},
    };
    for (const auto& [arguments, message] : cases)
        EXPECT_THAT(zodar(arguments), FailsWith(2, message)) << arguments;
    if (hasDisk) {
        EXPECT_THAT(zodar("pack disk.js --output out"),
                    FailsWith(2, "disk.js: error: is a device, not a file"));
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("out")));
    writer.kill();
    writer.waitForFinished();
}

// Through a descriptor, a regular file that is not appended to ends where the project ends, so that no old
// tail is left after it.
TEST_F(StorageCommand, AFileThatADescriptorHoldsEndsWhereTheProjectEnds)
{
    folder.write("A.js", "function A() {}");
    ASSERT_THAT(zodar("pack A.js --output packed.xml"), Prints(""));
    const QByteArray project = folder.read("packed.xml");
    const QByteArray old = QByteArray("<!-- an old and longer project -->\n").repeated(50);
    const struct
    {
        const char* redirection;
        QByteArray expected;
    } cases[] = {
        {"--output /dev/stdout 1<>p.xml", project},
        {"--output /dev/fd/3 3<>p.xml", project},
        {"--output /proc/self/fd/3 3<>p.xml", project},
        {"--output /dev/stdout 1>>p.xml", old + project},
    };
    for (const auto& [redirection, expected] : cases) {
        folder.write("p.xml", old);
        const CommandResult result = RunProgram(
            "/bin/sh",
            {"-c", QString(R"(exec "$0" pack A.js %1)").arg(redirection), vrx::dirs::launchExePath()}, {},
            folder.path());
        EXPECT_EQ(result.status, 0) << redirection << result.err;
        EXPECT_EQ(folder.read("p.xml"), expected) << redirection;
        if (expected == project) {
            EXPECT_THAT(zodar("list p.xml"), Prints("A:1: A()\n")) << redirection;
        }
    }

    folder.write("p.xml", old);
    const CommandResult cut = runWithFailingCalls(
        {"ftruncate"}, folder.path(),
        {"/bin/sh", "-c", R"(exec "$0" pack A.js --output /dev/fd/3 3<>p.xml)", vrx::dirs::launchExePath()},
        folder.path());
    EXPECT_THAT(cut, FailsWith(2, "/dev/fd/3: error: cannot be written: Input/output error (ftruncate)"));
}
