#include "support/files.h"
#include "support/printers.h"

#include <os/descriptor.h>
#include <os/replace_file.h>

#include <gtest/gtest.h>

#include <QDir>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr char kContent[] = "new content";

struct stat statusOf(const QString& path)
{
    struct stat status = {};
    lstat(QFile::encodeName(path), &status);
    return status;
}

mode_t kindOf(const QString& path)
{
    return statusOf(path).st_mode & S_IFMT;
}

// Every name, links that lead nowhere and hidden ones too.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QString replaced(const QString& path)
{
    QString error;
    return os::ReplaceFile(path, kContent, &error) ? QString() : error;
}

} // namespace

TEST(ReplaceFile, PutsANewFileInTheRegularOnesPlace)
{
    const ScratchFolder folder;
    const QString regular = folder.write("regular", "old");
    QFile::setPermissions(regular, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QFile oldFile(regular);
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    QFile::link("regular", folder.filePath("link"));
    QFile::link("absent", folder.filePath("dangling"));

    for (const char* name : {"new", "regular", "link", "dangling"})
        EXPECT_EQ(replaced(folder.filePath(name)), "") << name;
    for (const char* name : {"new", "regular", "absent"})
        EXPECT_EQ(folder.read(name), kContent) << name;
    EXPECT_EQ(oldFile.readAll(), "old") << "changed in place";
    EXPECT_EQ(statusOf(regular).st_mode & 0777, 0640);
    for (const char* name : {"link", "dangling"})
        EXPECT_EQ(kindOf(folder.filePath(name)), S_IFLNK) << name;

    EXPECT_EQ(replaced(folder.path()), "Is a directory");
    QFile::link("loop", folder.filePath("loop"));
    EXPECT_NE(replaced(folder.filePath("loop")), "");
    EXPECT_EQ(namesIn(folder.path()), QStringList({"absent", "dangling", "link", "loop", "new", "regular"}));
}

TEST(ReplaceFile, LeavesTheOldFileWhenTheNewOneCannotBeWritten)
{
    const ScratchFolder folder;
    const QString path = folder.write("kept", "old");

    const QString error = [&] {
        const FileSizeLimit full(4);
        return replaced(path);
    }();

    EXPECT_EQ(error, "File too large (write)");
    EXPECT_EQ(folder.read("kept"), "old");
    EXPECT_EQ(namesIn(folder.path()), QStringList{"kept"});
}

// The devices are reached through links, and are written into: no rename can reach them then.
TEST(ReplaceFile, WritesIntoPipesAndDevices)
{
    const ScratchFolder folder;
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe), 0600), 0);
    QFile::link(pipe, folder.filePath("to pipe"));
    QFile::link("/dev/null", folder.filePath("null"));
    QFile::link("/dev/full", folder.filePath("full"));

    EXPECT_EQ(replaced(pipe), "nothing reads from it") << "nobody reads, and nobody waits";
    const os::Descriptor reader(open(QFile::encodeName(pipe), O_RDONLY | O_NONBLOCK));
    ASSERT_TRUE(reader);
    for (const char* name : {"pipe", "to pipe", "null"})
        EXPECT_EQ(replaced(folder.filePath(name)), "") << name;
    EXPECT_EQ(replaced(folder.filePath("full")), "No space left on device (write)");

    char received[2 * sizeof kContent] = {};
    EXPECT_EQ(read(reader.get(), received, sizeof received), 2 * (sizeof kContent - 1));
    EXPECT_EQ(QByteArray(received), QByteArray(kContent) + kContent);
    EXPECT_EQ(kindOf(pipe), S_IFIFO);
    for (const char* device : {"/dev/null", "/dev/full"})
        EXPECT_EQ(kindOf(device), S_IFCHR) << device;
}

TEST(ReplaceFile, FailsWithoutEndingTheProcessWhenTheReaderHasGone)
{
    const ScratchFolder folder;
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe), 0600), 0);

    os::Descriptor reader(open(QFile::encodeName(pipe), O_RDONLY | O_NONBLOCK));
    os::FileReplacement replacement(pipe);
    reader = os::Descriptor();
    EXPECT_FALSE(replacement.Write(kContent));
    EXPECT_EQ(replacement.ErrorString(), "Broken pipe (write)");

    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

// The second file cannot take its place, since the new one beside it has gone: the first gets back what it
// held.
TEST(ReplaceFiles, AllOrNone)
{
    const ScratchFolder folder;
    folder.write("a", "old a");
    folder.write("c", "old c");
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe), 0600), 0);
    const os::Descriptor reader(open(QFile::encodeName(pipe), O_RDONLY | O_NONBLOCK));

    {
        os::FileReplacements replacements;
        for (const char* name : {"a", "b", "pipe", "c"})
            ASSERT_TRUE(replacements.Add(folder.filePath(name), kContent)) << name;
        for (const QString& name : namesIn(folder.path())) {
            if (name.startsWith(".c.")) {
                ASSERT_TRUE(QFile::remove(folder.filePath(name)));
            }
        }
        EXPECT_FALSE(replacements.Commit());
        EXPECT_EQ(replacements.FailedPath(), folder.filePath("c"));
    }
    EXPECT_EQ(namesIn(folder.path()), QStringList({"a", "c", "pipe"}));
    EXPECT_EQ(folder.read("a"), "old a");
    EXPECT_EQ(folder.read("c"), "old c");
    char received[100] = {};
    EXPECT_EQ(read(reader.get(), received, sizeof received), 0) << "the pipe was written";

    os::FileReplacements replacements;
    for (const char* name : {"a", "b", "pipe"})
        ASSERT_TRUE(replacements.Add(folder.filePath(name), kContent)) << name;
    EXPECT_FALSE(replacements.Add(folder.filePath("./a"), kContent));
    EXPECT_TRUE(replacements.ErrorString().startsWith("it leads to the same file as"))
        << replacements.ErrorString();
}

// A regular file behind one of this process's descriptors is written at the descriptor's position, and ends
// there afterwards, unless it is appended to.
TEST(ReplaceFile, CutsAFileThatItsDescriptorHoldsWhereTheContentEnds)
{
    const ScratchFolder folder;
    const QByteArray old = "old content, longer than the new one";
    const struct
    {
        int flags;
        off_t position;
        QByteArray expected;
    } cases[] = {
        {O_RDWR, 0, kContent},
        {O_WRONLY, 4, old.left(4) + kContent},
        {O_WRONLY | O_APPEND, 0, old + kContent},
    };
    for (const auto& [flags, position, expected] : cases) {
        for (const char* link : {"/proc/self/fd/%1", "/dev/fd/%1"}) {
            const QString path = folder.write("file", old);
            const os::Descriptor file(open(QFile::encodeName(path), flags));
            ASSERT_TRUE(file);
            ASSERT_EQ(lseek(file.get(), position, SEEK_SET), position);
            EXPECT_EQ(replaced(QString(link).arg(file.get())), "") << link;
            EXPECT_EQ(folder.read("file"), expected) << link << " " << flags;
            EXPECT_EQ(namesIn(folder.path()), QStringList{"file"});
        }
    }
}
