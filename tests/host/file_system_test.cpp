/*
 * Calls the FileSystem script object on real files in a scratch folder, compares the results as
 * strings, and then checks natively what was left on disk. The scratch folder is the current one
 * during a test, so the snippets can use plain relative names. The cases of a list build on the
 * files of the cases before them, so their order matters. Native calls set up what the snippets
 * then meet, such as pipes, sockets, a sparse file or a limit on file size.
 */
#include "command_test.h"
#include "host_test.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class FileSystemObject : public HostTest
{
protected:
    // `startFolder` is initialised before this body changes the current folder. The destructor's
    // body goes back there before the members are destroyed, so the scratch folder is no longer
    // the current one when its turn comes.
    FileSystemObject() { QDir::setCurrent(folder.path()); }
    ~FileSystemObject() override { QDir::setCurrent(startFolder); }

    void expect(const std::vector<Case>& cases) { expectStrings(cases, "const fs = FileSystem;"); }
    // The POSIX calls below take bytes, so the name is encoded as Qt encodes file names.
    QByteArray nativePath(const QString& name) const { return QFile::encodeName(folder.filePath(name)); }

    const QString startFolder = QDir::currentPath();
    ScratchFolder folder;
};

} // namespace

TEST_F(FileSystemObject, KeepsEveryByteOnBothBinaryPaths)
{
    // One byte of every value from 0 to 255, so that a conversion through text, or a stop at a
    // zero byte, would show.
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    folder.write("all", bytes);

    // readAsBinaryString extends the sign of a byte into the 16-bit character: 0x80 becomes
    // 0xFF80. Writing such a string back keeps the low byte, so the round trip gives the same
    // file. The appended view covers bytes 1 and 2 of its buffer, and just these two may arrive,
    // not the whole buffer.
    expect({
        {R"(fs.readAsBinaryString("all").charCodeAt(0x80).toString(16))", "ff80"},
        {R"(fs.writeAsBinaryString("string", fs.readAsBinaryString("all")))", "true"},
        {R"(fs.WriteFile("buffer", fs.ReadFileAsArrayBuffer("all")))", "true"},
        {R"(fs.AppendFile("buffer", new Uint8Array(fs.ReadFileAsArrayBuffer("all")).subarray(1, 3)))",
         "true"},
        {R"(fs.WriteFile("none", new ArrayBuffer(0)) && fs.ReadFileAsArrayBuffer("none").byteLength)", "0"},
    });
    EXPECT_EQ(folder.read("string"), bytes);
    EXPECT_EQ(folder.read("buffer"), bytes + "\1\2");
}

TEST_F(FileSystemObject, ReadsAndWritesText)
{
    // The length is given because the text has a zero byte in it. ReadFile ends there and gives
    // "a", while readFileString gives "ab".
    folder.write("odd", QByteArray("a\0b", 3));
    // The second WriteFile is shorter than the first, so leftovers of the old text would show.
    // Failed reads give undefined, except for ReadFile, which throws.
    expect({
        {R"(fs.WriteFile("ü", "long to begin with") && fs.WriteFile("ü", "é") && fs.AppendFile("ü", "😀"))",
         "true"},
        {R"(fs.ReadFile("ü"))", "é😀"},
        {R"(fs.writeFileString("wide", "a€") && fs.readFileString("wide"))", "a€"},
        {R"([fs.readFileString("odd"), fs.ReadFile("odd")])", "ab,a"},
        {R"([fs.readFileString("no"), fs.readAsBinaryString("."), fs.ReadFileAsArrayBuffer("")].map(String))",
         "undefined,undefined,undefined"},
        {R"(fs.ReadFile("no"))", R"(error: Error: "Wrong path!")"},
    });
    EXPECT_EQ(folder.read("ü"), "é😀");
    // writeFileString stores UTF-16 in little-endian order without a byte order mark: "a" is 61 00
    // and the euro sign, U+20AC, is AC 20. WriteFile above stores UTF-8.
    EXPECT_EQ(folder.read("wide"), QByteArray("a\0\xAC\x20", 4));
}

TEST_F(FileSystemObject, ReportsFailedWritesAndLeavesAFileAloneForBadArguments)
{
    folder.write("kept", "as it was");
    // Four writers on two paths give eight answers, none of which may be true. Bad arguments have
    // to be refused before the file is opened, because opening it for writing would already empty
    // it. The name with a zero character would be cut to "kept" by a C call, and so would hit the
    // wrong file.
    expect({
        {R"(["WriteFile", "AppendFile", "writeFileString", "writeAsBinaryString"]
            .flatMap(write => ["/dev/full", "no/such"].map(path => fs[write](path, "x"))).includes(true))",
         "false"},
        {R"(fs.WriteFile("kept", 5))", kFailed},
        {R"(fs.WriteFile("kept", [1, "two"]))", kFailed},
        {R"(fs.AppendFile("kept", {}))", kFailed},
        {R"(fs.WriteFile("kept\0.txt", "x"))", kFailed},
        {R"(fs.WriteFile("kept"))", "error: Error: Missing Arg2data"},
    });
    EXPECT_EQ(folder.read("kept"), "as it was");
}

TEST_F(FileSystemObject, ManagesFilesAndFolders)
{
    QFile::link(folder.write("target", "x"), folder.filePath("link"));
    // Remembered to show at the end that neither copying the file nor asking for access, even with
    // the odd mode -1, changed its permissions.
    const QFile::Permissions permissions = QFile::permissions(folder.filePath("target"));
    // Remove takes the link and leaves its target. Mkdir fails for an existing folder, a missing
    // parent and a relative path, whereas mkdirSync takes a relative one and finds its option as
    // MODE too. Copying fails under COPYFILE_EXCL once the copy exists, and for the unknown flag
    // 8. rmdirSync refuses a folder until it is empty, which is why it succeeds on the second try.
    expect({
        {R"([fs.Remove("link"), fs.Remove("link"), fs.Exists("link"), fs.Exists("target")])",
         "true,false,false,true"},
        {R"(["a", "a", "b/c"].map(name => fs.Mkdir(fs.absoluteFilePath(name))))", "true,false,false"},
        {R"([fs.Mkdir("relative"), fs.mkdirSync("private", {other: 1, MODE: 0o700})])", "false,true"},
        {R"((fs.stat("private").mode & 0o777).toString(8))", "700"},
        {R"([0, fs.constants.COPYFILE_EXCL, 8].map(flags => fs.copyFileSync("target", "a/é", flags)))",
         "true,false,false"},
        {R"(JSON.stringify([fs.readdirSync("a"), fs.readdirSync("private")]))", R"([["é"],[]])"},
        {R"([fs.rmdirSync("a"), fs.unlinkSync("a/é"), fs.rmdirSync("a"), fs.existsSync("a")])",
         "false,true,true,false"},
        {R"(fs.readdirSync("a"))", "error: Error: readdirSync failed"},
        {R"([/^private\/\w{6}$/.test(fs.mkdtempSync("private/")), String(fs.mkdtempSync("no/"))])",
         "true,undefined"},
        {R"([fs.absolutePath("/x/y.txt"), fs.toNativeSeparators("a/b"), fs.Exists(fs.tmpdir())])",
         "/x,a/b,true"},
        {R"([fs.isWritable("target"), fs.StartAccess("target"), fs.StartAccess("target", -1), fs.StartAccess("no", 0)])",
         "true,true,true,false"},
    });
    EXPECT_EQ(QFile::permissions(folder.filePath("target")), permissions);
}

TEST_F(FileSystemObject, TellsTrueSizesTimesAndKinds)
{
    // The size is 4294967301, which 32 bits would cut to 5. The file is sparse, so it hardly takes
    // any space.
    ASSERT_TRUE(QFile::resize(folder.write("sparse", ""), (1LL << 32) + 5));
    // The first entry is the access time, the second the modification time. 4000000000 seconds do
    // not fit a signed 32-bit number, and 7999999 nanoseconds must be cut to 7 milliseconds, not
    // rounded to 8.
    const timespec times[] = {{1, 0}, {4'000'000'000, 7'999'999}};
    ASSERT_EQ(utimensat(AT_FDCWD, nativePath("sparse"), times, 0), 0);
    ASSERT_EQ(mknod(nativePath("pipe"), S_IFIFO | S_IRUSR, 0), 0);
    ASSERT_EQ(mknod(nativePath("socket"), S_IFSOCK | S_IRUSR, 0), 0);

    // The kinds that answer true are joined with "+", so a path that claimed two of them would
    // fail as surely as one that claimed none.
    expect({
        {R"(["size", "atime", "mtime", "mtimeMs"].map(field => fs.stat("sparse")[field]))",
         "4294967301,1,4000000000,4000000000007"},
        {R"(["sparse", ".", "pipe", "socket", "/dev/null"].map(path =>
                ["isBlockDevice", "isCharacterDevice", "isDirectory", "isFIFO", "isFile", "isSocket", "isSymbolicLink"]
                    .filter(kind => fs.stat(path)[kind]()).join("+")))",
         "isFile,isDirectory,isFIFO,isSocket,isCharacterDevice"},
        {R"(fs.stat("no"))", "undefined"},
        {R"(fs.ReadFileAsArrayBuffer("sparse"))", "undefined"},
    });
}

// Opening a pipe would wait for its other end, and a device may never end.
TEST_F(FileSystemObject, TakesOnlyRegularFilesAndNeverWaits)
{
    ASSERT_EQ(mkfifo(nativePath("pipe"), 0600), 0);
    // The device is reached through a link, so the check has to look at what the link leads to.
    QFile::link("/dev/null", folder.filePath("null"));
    folder.write("a", "data");

    // Nine operations run on each path: three reads, four writes and a copy in either direction.
    // Those that do not answer undefined or false are listed by name, so an empty text means that
    // they were all refused.
    expect({
        {R"(["pipe", "null"].flatMap(path => [
                ...["ReadFileAsArrayBuffer", "readFileString", "readAsBinaryString"].map(read => [read, fs[read](path)]),
                ...["WriteFile", "AppendFile", "writeFileString", "writeAsBinaryString"]
                    .map(write => [write, fs[write](path, "x")]),
                ["copy from", fs.copyFileSync(path, "copy")], ["copy to", fs.copyFileSync("a", path)]]
                .filter(([, answer]) => answer !== undefined && answer !== false).map(([name]) => path + " " + name)))",
         ""},
        {R"(fs.ReadFile("pipe"))", R"(error: Error: "Wrong path!")"},
        {R"([fs.existsSync("copy"), fs.stat("pipe").isFIFO(), fs.Exists("pipe")])", "false,true,true"},
        {R"(fs.copyFileSync("/proc/version", "version") && fs.ReadFile("version") == fs.ReadFile("/proc/version"))",
         "true"},
        // These tell 4096 and 0, and hold other amounts: libuv would wait for the rest of the first.
        {R"(["/sys/devices/system/cpu/online", "/proc/sys/kernel/ostype"].map((path, index) =>
                fs.copyFileSync(path, "made" + index) && fs.ReadFile("made" + index) == fs.ReadFile(path)))",
         "true,true"},
    });
    // The refused writes must not have put a regular file in the pipe's place either.
    EXPECT_TRUE(QFileInfo(folder.filePath("pipe")).exists());
    EXPECT_FALSE(QFileInfo(folder.filePath("pipe")).isFile());
}

// A file below /proc tells a size of 0, and may be read only. A copy keeps the flags' meaning, and one that
// fails, here for a limit on the size of files, leaves nothing of itself.
TEST_F(FileSystemObject, CopiesWhatAFileHoldsWholeOrNotAtAll)
{
    folder.write("kept", "old");
    folder.write("big", QByteArray(1000, 'x'));
    // The flags are those of Node.js: 1 refuses an existing target, 2 prefers a clone but accepts
    // a plain copy, and 4 insists on a clone, which /proc cannot give. So 4 and 1 fail, without
    // leaving "v4" or touching "kept", and 2 and 0 succeed. The copy also takes over the read-only
    // mode, 444.
    expect({
        {R"([4, 1, 2, 0].map(flags => fs.copyFileSync("/proc/version", flags == 1 ? "kept" : "v" + flags, flags)))",
         "false,false,true,true"},
        {R"([fs.existsSync("v4"), fs.ReadFile("kept"), fs.ReadFile("v2") == fs.ReadFile("/proc/version")])",
         "false,old,true"},
        {R"(fs.stat("v0").mode.toString(8))", "100444"},
    });
    // Set only now, because it would also hinder the writes above. "big" tells its 1000 bytes
    // beforehand, while the file below /proc shows its length only as it is read, so the second
    // and third copies run into the limit midway.
    const FileSizeLimit full(100);
    expect({
        {R"([["big", "new"], ["/proc/self/maps", "new"], ["/proc/self/maps", "kept"]].map(([from, to]) =>
                fs.copyFileSync(from, to)))",
         "false,false,false"},
        {R"([fs.existsSync("new"), fs.ReadFile("kept")])", "false,old"},
    });
    // Hidden and system entries are listed too, so a temporary file left by a failed copy would
    // show up.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({"big", "kept", "v0", "v2"}));
}

TEST_F(FileSystemObject, TheExampleRuns)
{
    EXPECT_THAT(RunZodar({"run", SourcePath("examples/files.js")}),
                Prints("bytes.bin: 3 bytes\nnotes.txt: 8 bytes\n"));
}
