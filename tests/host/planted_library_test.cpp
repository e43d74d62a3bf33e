#include "command_test.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace {

// The names of the libraries that the command and its own libraries ask the loader for, as ldd lists them.
QSet<QString> librariesNeeded()
{
    QStringList files = {BuildPath("bin/zodar")};
    const QDir frameworks(BuildPath("lib/zodar"));
    for (const QString& name : frameworks.entryList({"*.so*"}, QDir::Files))
        files.append(frameworks.filePath(name));

    static const QRegularExpression needed(R"(^\s*([^\s/]+\.so[.\d]*)\s)",
                                           QRegularExpression::MultilineOption);
    QSet<QString> names;
    for (const QString& file : files) {
        names.insert(QFileInfo(file).fileName());
        const CommandResult listed = RunProgram("ldd", {file});
        EXPECT_EQ(listed.status, 0) << file;
        for (QRegularExpressionMatchIterator match = needed.globalMatch(listed.out); match.hasNext();)
            names.insert(match.next().captured(1));
    }
    return names;
}

} // namespace

// The folder that it runs in is the user's, and may hold anything, as a download folder does.
TEST_F(CommandTest, LoadsNoLibraryFromTheFolderItRunsIn)
{
    const QSet<QString> names = librariesNeeded();
    ASSERT_TRUE(names.contains("libtinyxml.so.2.6.2") && names.contains("libnode.so.108")) << names.size();
    for (const QString& name : names)
        ASSERT_TRUE(QFile::copy(BuildPath("tests/libecho.so"), folder.filePath(name))) << name;
    folder.write("hello.js", "function Main() { return 'hello'; }");

    qputenv("ECHO_ANNOUNCES", "1");
    const CommandResult result = zodar("run hello.js");
    qunsetenv("ECHO_ANNOUNCES");
    EXPECT_THAT(result, Prints("hello\n"));
}
