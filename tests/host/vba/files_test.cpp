/*
 * Runs macro code against real files in a scratch folder and compares both the answers and the
 * bytes left on disk. The fixture makes that folder the current one, so macros and test code name
 * the same files by relative paths. File numbers and positions last from one evaluated expression
 * to the next within a test, so the order of the expectations matters. Where locks or time zones
 * must hold across processes, the macro is written to a file and run through RunZodar.
 */
#include "support/command.h"
#include "support/files.h"
#include "vba_test.h"

#include <com/date.h>

#include <QDateTime>
#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// The macros run in a folder of their own.
class Files : public VbaTest
{
protected:
    Files() { QDir::setCurrent(folder.path()); }

    // Closes what the macros left open and leaves the folder before the member that owns it is
    // destroyed.
    ~Files() override
    {
        evaluate("Reset()");
        QDir::setCurrent(m_previousFolder);
    }

    QString hexOf(const QString& name) const { return folder.read(name).toHex(' '); }

    // An expression: what Get leaves in a variable that held `model`.
    static QString got(const QString& model, const QString& record = {})
    {
        // The value in the model tells Get what kind to read: got("0", "1") gives (v => (Get('#1',
        // v, 1), v.value))({value: 0}). Without a record, Get goes on from the current position.
        return QString("(v => (Get('#1', v%2), v.value))({value: %1})")
            .arg(model, record.isEmpty() ? record : ", " + record);
    }

    // Initialised before the constructor's body changes the current folder, so it holds the old
    // one.
    const QString m_previousFolder = QDir::currentPath();
    const ScratchFolder folder;
};

} // namespace

TEST_F(Files, AreKnownByNumbersFrom1To511)
{
    // FreeFile reserves nothing, so two calls give the same number. "#001" means #1, yet "#01" is
    // refused below.
    expectAll({
        {"[FreeFile(), FreeFile(), FreeFile(1)]", R"(["#1","#1","#256"])"},
        {"Open('a', '#001'), Open('a', '#2', jsAppend), [FreeFile(), FileAttr('#1', 1), FileAttr('#3', 1)]",
         R"(["#3",5,0])"},
    });
    // 4294967299 is 2^32 + 3 and would pass as 3 if it were cut to 32 bits. The last Close stops
    // at 'x': #1 is closed by then and #2 is not, which the next expectation reads as [0,3].
    expectFailures({"Open('a', '#01')", "Open('a', '#0')", "Open('a', '#512')", "Open('a', '3')",
                    "Open('a', '#')", "Open('a', '#+3')", "Open('a', '#3 ')", "Open('a', '#4294967299')",
                    "FileAttr('#1', 2)", "Close('#1', 'x', '#2')"});
    // The 256 openings take #256 to #511, so the upper range is full while #1 is free again.
    expectAll({
        {"Close('#9'), [FileAttr('#1', 1), FileAttr('#2', 1)]", "[0,3]"},
        {"Array.from({length: 256}, () => Open('a', FreeFile(1))), FreeFile()", "#1"},
        {"FreeFile(1)", kFailed},
        {"Close(), FreeFile(1)", "#256"},
    });
}

TEST_F(Files, RefuseToOpenAndThenChangeNothing)
{
    folder.write("a", "kept");
    // Several of these would empty 'a' or create 'b' if the mode were applied before the checks. A
    // name cut at its null character would also reach 'a'.
    expectFailures({"Open('b', '#1', jsInput)", "Open('a', '#1', jsInput, jsWrite)",
                    "Open('a', '#1', jsOutput, jsReadWrite)", "Open('b', '#1', jsAppend, jsRead)",
                    "Open('a', '#1', jsOutput, jsWrite, jsShared, 0)", "Open('.', '#1', jsInput)",
                    "Open('a\\0b', '#1', jsOutput)"});
    EXPECT_EQ(folder.read("a"), "kept");
    EXPECT_FALSE(QFile::exists("b"));
}

// Tries all 144 pairs of 12 openers within one process, then one conflict between two processes. A
// reader with lock 2 against a writer with lock 4 gives 1 & 4 | 2 & 2 = 2, so the second is
// refused; lock 4 has neither bit and forbids nothing.
TEST_F(Files, AreSharedAsTheirLocksSay)
{
    // For each of two openers: the bits 1 and 2 of its access are what it does, those of its lock what it
    // forbids.
    EXPECT_EQ(runBody(R"(
        const wrong = [];
        const openers = [jsRead, jsWrite, jsReadWrite].flatMap(access => [1, 2, 3, 4].map(lock => [access, lock]));
        for (const first of openers) for (const second of openers) {
            Reset();
            Open('a', '#1', jsBinary, ...first);
            let refused = false;
            try { Open('a', '#2', jsBinary, ...second); } catch { refused = true; }
            if (refused != Boolean(first[0] & second[1] | second[0] & first[1])) wrong.push([first, second]);
        }
        Reset();
        return wrong;)"),
              "[]");

    folder.write("a", "kept");
    const QString other = folder.write("m.js", "function Main() { Open('a', '#1', jsOutput); }");
    evaluate("Open('a', '#1', jsInput, jsRead, jsLockWrite)");
    // The other process is refused before jsOutput empties the file, so the content survives;
    // after Close the same macro succeeds.
    EXPECT_EQ(RunZodar({"run", other}).status, 1);
    EXPECT_EQ(folder.read("a"), "kept");
    evaluate("Close('#1')");
    EXPECT_EQ(RunZodar({"run", other}).status, 0);
}

namespace {

// What a function does to a file that it names. A lock forbids reading with its bit 1, writing with its
// bit 2.
enum FileUse { Reads = 1, Changes = 2, Removes = 4 };

// Every function that names a file. Each is given a file that holds "kept", and answers whether it did what
// it was asked.
const struct
{
    // Stands in a quoted script string and in a comma-joined list, and is looked up there, so it
    // must be unique and hold no quote or comma.
    const char* name;
    FileUse use;
    // A script function that gets the path and must answer something true when the work was done;
    // those such as Kill, which answer nothing, end in true.
    const char* attempt;
} kFileUses[] = {
    {"ReadFile", Reads, "p => FileSystem.ReadFile(p) == 'kept'"},
    {"ReadFileAsArrayBuffer", Reads, "p => FileSystem.ReadFileAsArrayBuffer(p).byteLength == 4"},
    {"readFileString", Reads, "p => FileSystem.readFileString(p).length == 2"},
    {"readAsBinaryString", Reads, "p => FileSystem.readAsBinaryString(p) == 'kept'"},
    {"copyFileSync from", Reads, "p => FileSystem.copyFileSync(p, p + '.copy')"},
    {"FileCopy from", Reads, "p => (FileCopy(p, p + '.copy'), true)"},
    {"WriteFile", Changes, "p => FileSystem.WriteFile(p, 'new')"},
    {"AppendFile", Changes, "p => FileSystem.AppendFile(p, 'new')"},
    {"writeFileString", Changes, "p => FileSystem.writeFileString(p, 'new')"},
    {"writeAsBinaryString", Changes, "p => FileSystem.writeAsBinaryString(p, 'new')"},
    {"Kill", Removes, "p => (Kill(p), true)"},
    {"Remove", Removes, "p => FileSystem.Remove(p)"},
    {"unlinkSync", Removes, "p => FileSystem.unlinkSync(p)"},
    {"copyFileSync onto", Removes, "p => FileSystem.copyFileSync('other', p)"},
};

// Tries each use on a file of its own, f0, f1 and so on; answers the names of those that were done.
QString tryEveryUse()
{
    QStringList attempts;
    for (const auto& use : kFileUses)
        attempts += QString("['%1', %2]").arg(use.name, use.attempt);
    // The text is a function body, which runBody and a Main function can both take. A use counts
    // as refused whether it throws or answers false, and its place in the table picks its file.
    return "const done = []; [" + attempts.join(", ")
           + "].forEach(([name, f], i) => { try { if (f('f' + i)) done.push(name); } catch {} });"
             "return done.join();";
}

} // namespace

// A file that a macro holds open is not removed, and a lock binds every function as it binds Open: here and
// in another process.
TEST_F(Files, AreKeptFromWhatTheirOpenersForbid)
{
    const QString other = folder.write("m.js", "function Main() { " + tryEveryUse().toUtf8() + " }");
    for (const int lock : {0, 1, 2, 3, 4}) {
        for (const bool elsewhere : {false, true}) {
            evaluate("Reset()");
            // The source for "copyFileSync onto".
            folder.write("other", "new");
            QStringList expected;
            for (std::size_t index = 0; index < std::size(kFileUses); ++index) {
                const QString name = "f" + QString::number(index);
                // FileCopy fails when its target exists, so a copy left from an earlier round
                // would look like a refusal.
                QFile::remove(name + ".copy");
                folder.write(name, "kept");
                if (lock)
                    evaluate(QString("Open('%1', '#%2', jsBinary, jsReadWrite, %3)")
                                 .arg(name)
                                 .arg(index + 1)
                                 .arg(lock));
                const FileUse use = kFileUses[index].use;
                // Lock 0 stands for a file that is not opened, where every use succeeds. Under
                // lock 1, Reads gives 1 & 1 and is refused, while Changes gives 2 & 1 = 0 and is
                // done. Removes needs its own test: an open file is not removed even under a lock
                // of 2, where 4 & 2 is 0.
                if (!lock || (use != Removes && !(use & lock)))
                    expected += kFileUses[index].name;
            }
            const QString done = elsewhere ? RunZodar({"run", other}, {}, folder.path()).out.trimmed()
                                           : runBody(tryEveryUse());
            EXPECT_EQ(done, expected.join(',')) << "lock " << lock << (elsewhere ? " elsewhere" : " here");
            // A refused use must also leave the content alone, not just report failure. Without a
            // lock nothing is refused, so there is nothing to check.
            for (std::size_t index = 0; lock && index < std::size(kFileUses); ++index) {
                if (!expected.contains(kFileUses[index].name)) {
                    EXPECT_EQ(folder.read("f" + QString::number(index)), "kept") << index << " lock " << lock;
                }
            }
        }
    }
}

// The macro's own file stays where it is, with all that the macro writes into it.
TEST_F(Files, AreNotRemovedWhileOpen)
{
    expectAll({{"Open('a', '#1', jsAppend), Write('#1', 'x')", "undefined"}});
    for (const char* pattern : {"a", "*"})
        EXPECT_EQ(evaluate(QString("Kill('%1')").arg(pattern)),
                  "error: Error: Kill removes nothing, since a is open");
    // The second line reaches the file through the number opened before the refused Kill, and the
    // name still leads to the same file.
    evaluate("Write('#1', 'y'), Close('#1')");
    EXPECT_EQ(folder.read("a"), "\"x\"\r\n\"y\"\r\n");
    expectAll({{"Kill('a'), Dir('a')", ""}});
}

// A pattern's matches are all checked before the first goes: when one is refused, none goes, and the error
// names it, wherever it comes in the matches.
TEST_F(Files, AreKilledAllOrNone)
{
    const QStringList names = {"v1", "victim.txt", "vzz.txt"};
    // Opens each match in turn, so the refusal falls on the first, the middle and the last name in
    // the sorted order.
    for (const QString& open : names) {
        for (const QString& name : names)
            folder.write(name, "kept");
        evaluate(QString("Open('%1', '#1', jsInput)").arg(open));
        EXPECT_EQ(evaluate("Kill('v*')"), "error: Error: Kill removes nothing, since " + open + " is open");
        for (const QString& name : names)
            EXPECT_EQ(folder.read(name), "kept") << open << " " << name;
        evaluate("Reset()");
    }
    EXPECT_EQ(evaluate("Kill('v*'), Dir('v*')"), "");

    // As root the folder's permissions do not count.
    if (geteuid() != 0) {
        QDir().mkdir("shut");
        folder.write("shut/a", "kept");
        // Without write permission the folder can still be listed and its file found, but no entry
        // can be removed from it.
        QFile::setPermissions("shut", QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(evaluate("Kill('shut/*')"),
                  "error: Error: Kill removes nothing, since shut/a cannot be removed");
        // Lets the folder's content be removed again.
        QFile::setPermissions("shut", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(folder.read("shut/a"), "kept");
    }
}

TEST_F(Files, HoldOneValueInEachRandomRecord)
{
    // Records are 8 bytes long. The text goes to record 2 as a two-byte length, 03 00, and its
    // three UTF-8 bytes; true and 1.5 follow in records 3 and 4, and -2 then fills record 1. Bytes
    // that no value covers are zero.
    evaluate("Open('r', '#1', jsRandom, jsReadWrite, jsShared, 8),"
             "Put('#1', 'aé', 2), Put('#1', true), Put('#1', 1.5), Put('#1', -2, 1)");
    EXPECT_EQ(hexOf("r"), "fe ff ff ff 00 00 00 00 03 00 61 c3 a9 00 00 00 "
                          "ff ff ff ff 00 00 00 00 00 00 00 00 00 00 f8 3f");
    // '7 bytes' needs 2 + 7 = 9 bytes, one more than a record has. Read as text, record 1 begins
    // with fe ff, a length of 65534 that cannot fit in it either.
    expectFailures({"Put('#1', '7 bytes', 3)", "Put('#1', 1, 0)", "Put('#1', 1, -1)", "Put('#1', 1, 2 ** 29)",
                    "Put('#1', 2n ** 40n)", got("''", "1"), got("0", "-1")});
    // The position still follows the Put into record 1, so the failures above did not move it. The
    // reads then walk through records 2, 3 and 4, and the next one, past the end, leaves its
    // variable as it was. A text of 65536 bytes is too long for the two-byte length, although its
    // record has room.
    expectAll({
        {"[Loc('#1'), Seek('#1'), LOF('#1'), EOF('#1')]", "[1,2,32,0]"},
        {got("''"), "aé"},
        {got("false"), "1"},
        {got("0.5"), "1.5"},
        {got("'unchanged'") + " + EOF('#1')", "unchanged1"},
        {got("0", "1"), "-2"},
        {"Open('s', '#2', jsRandom, jsWrite, jsShared, 70000), Put('#2', 'x'.repeat(65536))", kFailed},
        {"Open('t', '#3', jsRandom, jsWrite), Put('#3', 1, 2), LOF('#3')", "130"},
    });
}

TEST_F(Files, HoldBareValuesInBinaryMode)
{
    // Text has no length before it here, and the record length of 2 does not space the values: 8
    // bytes of text are followed at once by the 4 bytes of 258.
    evaluate("Open('b', '#1', jsBinary, jsReadWrite, jsShared, 2), Put('#1', 'é😀\\0z'), Put('#1', 258)");
    EXPECT_EQ(hexOf("b"), "c3 a9 f0 9f 98 80 00 7a 02 01 00 00");
    // The length of the model's text says how much to read, in UTF-16 units: '123' takes é as one
    // and the emoji as two, 6 bytes in all, which leaves the position at 7. An empty model reads
    // nothing. From byte 10 just 01 00 00 is left, and the number comes out as 1.
    expectAll({
        {got("'123'", "1") + " + Seek('#1')", "é😀7"},
        {got("'12'") + " == '\\0z'", "true"},
        {got("''") + " + Loc('#1')", "8"},
        {got("0", "10"), "1"},
    });
}

// A date is its DATE, 8 bytes: noon of 2000-01-01 is day 36526.5. A kind that has no bytes is refused both
// ways, and the file and the variable keep what they held.
TEST_F(Files, HoldDatesAndRefuseWhatHasNoBytes)
{
    const QString noon = "new Date(2000, 0, 1, 12)";
    for (const QString& opening : QStringList{"Open('r', '#1', jsRandom, jsReadWrite, jsShared, 10)",
                                              "Open('r', '#1', jsBinary, jsReadWrite)"}) {
        QFile::remove("r");
        // Reset closes the file of the round before, so that #1 can be opened anew.
        evaluate("Reset(), " + opening + ", Put('#1', " + noon + ")");
        for (const QString& refused : QStringList{"undefined", "null", "[1]", "{}", "() => 1",
                                                  "new ArrayBuffer(4)", "new Uint8Array(2)"})
            expectFailures({"Put('#1', " + refused + ")", got(refused, "1")});
        // The double 36526.5 with its lowest byte first. The random file also ends after these 8
        // bytes, not at its record length of 10.
        EXPECT_EQ(hexOf("r"), "00 00 00 00 d0 d5 e1 40") << opening;
        expectAll({
            {got("new Date(0)", "1") + ".getTime() == " + noon + ".getTime()", "true"},
            {got("new Date(0)", "1") + " instanceof Date", "true"},
            {"(v => { try { Get('#1', v, 1) } catch {} return v.value; })({value: null})", "null"},
        });
    }
}

// A DATE is the local date and time that a Date shows, with the offset from UTC that was in force then: in
// 1899 Kolkata kept +5:21:10, in 1905 Moscow +2:30:17, in 1937 Amsterdam +0:20. The macro puts each date into
// a file, gets it back, and reads the date of a file that last changed in 1905.
TEST_F(Files, HoldTheLocalDateAndTimeInEveryZone)
{
    constexpr time_t kChanged = -2'036'930'400; // 1905-06-15 10:00 UTC

    // Includes the edges: year 100 is the first that the Date constructor does not move into the
    // 1900s, 1899-12-30 is day 0 of a DATE, and 9999 is its last year. On the day after 2011-12-29
    // Apia crossed the date line and had no such day.
    const QDateTime times[] = {
        {{1905, 6, 15}, {12, 30, 15}}, {{100, 1, 1}, {12, 0}},       {{1850, 3, 1}, {6, 0}},
        {{1899, 12, 30}, {0, 0}},      {{1937, 7, 1}, {8, 0, 1}},    {{1970, 1, 1}, {0, 0}},
        {{2011, 12, 29}, {12, 0}},     {{2024, 7, 1}, {23, 59, 59}}, {{9999, 12, 31}, {23, 59, 59}},
    };
    QStringList dates;
    QByteArray expected;
    for (const QDateTime& time : times) {
        const QDate day = time.date();
        // Script months count from 0, so June is passed as 5.
        dates += QString("new Date(%1, %2, %3, %4, %5, %6)")
                     .arg(day.year())
                     .arg(day.month() - 1)
                     .arg(day.day())
                     .arg(time.time().hour())
                     .arg(time.time().minute())
                     .arg(time.time().second());
        // Worked out from calendar fields alone and before TZ changes, so one set of bytes serves
        // for all zones below.
        const double date = *DateFromCalendar(day, time.time());
        expected += QByteArray(reinterpret_cast<const char*>(&date), sizeof date);
    }
    // Binary positions count bytes from 1 and each date takes 8, so the date with index 2 starts
    // at byte 17. The file time is compared in milliseconds.
    const QString macro = folder.write("dates.js", QString(R"(function Main() {
        const dates = [%1], wrong = [];
        Open("dates", "#1", jsBinary, jsReadWrite);
        dates.forEach(date => Put("#1", date));
        dates.forEach((date, index) => {
            const got = {value: new Date(0)};
            Get("#1", got, 8 * index + 1);
            if (got.value.getTime() != date.getTime()) wrong.push("Get " + date);
        });
        if (FileDateTime("first").getTime() != %2) wrong.push("FileDateTime " + FileDateTime("first"));
        return wrong.join() || "right";
    })")
                                                       .arg(dates.join(", "))
                                                       .arg(kChanged * 1000)
                                                       .toUtf8());

    // A null value means that TZ was not set, which differs from an empty one; the end of the test
    // restores either case.
    const QByteArray zone = qgetenv("TZ");
    for (const char* name : {"Asia/Kolkata", "Europe/Moscow", "Europe/Amsterdam", "America/New_York",
                             "Australia/Lord_Howe", "Pacific/Apia", "UTC"}) {
        qputenv("TZ", name);
        tzset();
        QFile::remove("dates");
        const timespec modified[] = {{kChanged, 0}, {kChanged, 0}};
        // The file is written first and dated afterwards, since writing would set a new time.
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(folder.write("first", "")), modified, 0), 0);
        EXPECT_EQ(RunZodar({"run", macro}, {}, folder.path()).out, "right\n") << name;
        EXPECT_EQ(folder.read("dates").toHex(' '), expected.toHex(' ')) << name;
    }
    qputenv("TZ", zone);
    if (zone.isNull())
        qunsetenv("TZ");
    tzset();
}

TEST_F(Files, AreWrittenAsDelimitedLines)
{
    folder.write("w", "old content that is longer than the new");
    // A quote inside a text is not doubled, null leaves its place between the commas empty, and
    // Write without values gives an empty line.
    expectAll(
        {{R"(Open('w', '#1', jsOutput), Write('#1', 'x"', 1.5, true, null, false), Write('#1'), EOF('#1'))",
          "undefined"}});
    // Two numbers append to one file: the 3 lands after the 600 characters rather than over them,
    // and all of it can be read before any Close.
    evaluate(
        "Open('w', '#2', jsAppend), Open('w', '#3', jsAppend), Write('#2', 'y'.repeat(600)), Write('#3', 3)");
    EXPECT_EQ(folder.read("w"),
              "\"x\"\",1.5,#TRUE#,,#FALSE#\r\n\r\n\"" + QByteArray(600, 'y') + "\"\r\n3\r\n");
}

TEST_F(Files, AreReadByLinesAndCharacters)
{
    const QByteArray longLine(255, 'l');
    // A byte order mark, which is not part of the first line, then line ends of both kinds. E4 B8
    // AD is 中 in UTF-8 and D6 D0 is the same character in GBK, so the encoding is settled line by
    // line; FF fits neither and becomes the replacement character.
    folder.write("t", "\xEF\xBB\xBF"
                      "a\r\n\n\xE4\xB8\xAD\n\xD6\xD0\n\xFF\n"
                          + longLine + "\r\nlast\r");
    // The last carriage return has no line feed after it and stays in the text. The file has 278
    // bytes, hence Seek 279, and Loc counts blocks of 128: 278 / 128 rounded up is 3.
    EXPECT_EQ(runBody("Open('t', '#1', jsInput); const lines = [];"
                      "while (!EOF('#1')) lines.push(LineInput('#1'));"
                      "return [...lines, LineInput('#1'), Loc('#1'), Seek('#1')].map(String).join('|');"),
              "a||中|中|\uFFFD|" + QString(longLine) + "|last\r|undefined|3|279");

    folder.write("u", "é😀\xE4"
                      "ab");
    // Input counts whole characters, so two of them cover é and the emoji. The stray E4 becomes
    // one replacement character without swallowing the a. A count beyond the end gives what is
    // left, and at the end the answer is undefined.
    expectAll(
        {{"Open('u', '#2', jsInput), [Input(0, '#2'), Input(2, '#2'), Input(2, '#2'), Input(2e9, '#2')]",
          "[\"\",\"é😀\",\"\uFFFDa\",\"b\"]"},
         {"Input(1, '#2')", "undefined"}});
    expectFailures({"Input(-1, '#2')", "LineInput('#3')", "EOF('#3')", "LOF('#3')"});
}

TEST_F(Files, ReportWhatTheyCouldNotTransfer)
{
    folder.write("a", "data");
    // The five openings differ in mode and access, so that each call below asks for a transfer its
    // own file does not allow.
    evaluate("Open('a', '#1', jsBinary), Open('a', '#2', jsBinary, jsWrite), Open('a', '#3', jsInput),"
             "Open('w', '#4', jsOutput), Open('w', '#5', jsBinary, jsWrite)");
    expectFailures({"Put('#1', 1)", "Get('#2', {value: 0})", "LineInput('#2')", "Input(1, '#2')",
                    "Write('#3', 1)", "Input(1, '#4')"});

    {
        // Confined to this block, so that the limit is gone before later writes.
        const FileSizeLimit full(0);
        expectFailures({"Write('#4', 1)", "Put('#5', 1)"});
    }
    // Failed transfers leave the positions at the first byte.
    expectAll({{"[Seek('#1'), Seek('#2'), Seek('#5')]", "[1,1,1]"}});
}

// Opening a pipe would wait for its other end, and a device may never end.
TEST_F(Files, AreOnlyRegularFilesAndNothingWaits)
{
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    ASSERT_EQ(mknod("socket", S_IFSOCK | 0600, 0), 0);
    // A link to a device, so the check has to look at what the name leads to.
    QFile::link("/dev/zero", "zero");
    folder.write("a", "data");

    // Each refusal names its cause.
    QList<std::pair<QString, QString>> refused;
    const auto refusal = [](const char* function) {
        return QString("error: Error: %1 takes regular files only, not a pipe, a socket or a device")
            .arg(function);
    };
    for (const char* path : {"pipe", "socket", "zero", "/dev/null"}) {
        for (const char* mode : {"jsInput", "jsOutput", "jsAppend", "jsBinary", "jsRandom"})
            refused.append({QString("Open('%1', '#1', %2)").arg(path, mode), refusal("Open")});
        refused.append({QString("FileLen('%1')").arg(path), refusal("FileLen")});
    }
    // Not /dev/zero: should this fail, the copy would fill the disk.
    for (const char* path : {"pipe", "socket", "/dev/null"})
        refused.append({QString("FileCopy('%1', 'copy')").arg(path), refusal("FileCopy")});
    for (const auto& [code, text] : refused)
        EXPECT_EQ(evaluate(code), text) << code;
    // The target is checked as well as the source.
    expectFailures({"FileCopy('a', 'pipe')", "FileCopy('a', 'zero')"});
    // Questions that need no opening still get answers for a pipe; 4294967295 is what GetAttr
    // gives for a missing file. Dir shows that the refused copies left no target behind.
    expectAll({
        {"[FileDateTime('pipe') > 0, GetAttr('pipe') < 4294967295, FileLen('.')]", "[true,true,0]"},
        {"[FileLen('a'), Dir('copy')]", R"([4,""])"},
    });
    // The refused FileCopy did not put a regular file in the pipe's place.
    EXPECT_EQ(QFileInfo("pipe").isFile(), false);
}

// Such files tell a size of 0, or 4096 below /sys, whatever content they have.
TEST_F(Files, ReadWhatFilesBelowProcAndSysHold)
{
    for (const QString told : {"'/proc/version'", "'/sys/devices/system/cpu/online'"}) {
        // LOF and FileLen must match the length actually read, so the size that the system tells
        // is not enough. Each file holds one line, so LineInput with its line feed restored equals
        // the whole.
        expectAll({
            {"Open(" + told + ", '#4', jsInput), [LOF('#4'), FileLen(" + told
                 + ")].map(size => size == "
                   "FileSystem.ReadFile("
                 + told + ").length)",
             "[true,true]"},
            {"LineInput('#4') + '\\n' == FileSystem.ReadFile(" + told + ")", "true"},
            {"[EOF('#4'), Seek('#4') == LOF('#4') + 1]", "[1,true]"},
            {"Close('#4')", "undefined"},
            {"FileCopy(" + told + ", 'told'), FileLen('told') == FileLen(" + told + ")", "true"},
            {"Kill('told')", "undefined"},
        });
    }
    const QString version = "'/proc/version'";
    // LOF is asked before the first read, and EOF must still be 0 then: finding the length may not
    // use up the content. Later #2 and #3 read the same file, each from its own position: Get
    // takes three bytes and stands at 4, whatever Input took.
    expectAll({
        {"Open(" + version + ", '#1', jsInput), [LOF('#1') > 0, LOF('#1') == FileLen(" + version
             + "), EOF('#1')]",
         "[true,true,0]"},
        {"LineInput('#1') + '\\n' == FileSystem.ReadFile(" + version + ")", "true"},
        {"[EOF('#1'), Seek('#1') == LOF('#1') + 1, Loc('#1') == Math.ceil(LOF('#1') / 128)]",
         "[1,true,true]"},
        {"Open(" + version + ", '#2', jsBinary), Open(" + version
             + ", '#3', jsInput), [Input(5, '#3'), (v => (Get('#2', v), v.value))({value: 'abc'}), "
               "Seek('#2')]",
         R"(["Linux","Lin",4])"},
        {"FileCopy(" + version + ", 'copy'), FileLen('copy') == FileLen(" + version + ")", "true"},
    });
}

TEST_F(Files, AreFoundByPatternAndAttributes)
{
    for (const char* name : {"a.txt", "b.txt", "B.TXT", "[a].txt", ".h.txt", "plain"})
        folder.write(name, "");
    QDir().mkdir("d.txt");
    folder.write("d.txt/inner", "");

    // Dir with arguments starts a search and Dir() continues it until an empty name ends the loop,
    // which is why a further Dir() fails below.
    const auto all = [](const QString& arguments) {
        return "(n => { const l = []; for (; n; n = Dir()) l.push(n); return l.join(); })(Dir(" + arguments
               + "))";
    };
    // Names come in byte order, so B precedes [ and a. Case counts, brackets stand for themselves,
    // and *.* also matches a name without a dot. Attribute 2 adds hidden names and 16 folders, so
    // 18 asks for both. Kill('*') leaves .h.txt and d.txt, and the next one fails because it finds
    // nothing to remove.
    expectAll({
        {all("'*.txt'"), ".h.txt,[a].txt,a.txt,b.txt"},
        {"Dir()", kFailed},
        {all("'?.t*t', jsDirectory"), "a.txt,b.txt,d.txt"},
        {all("'*.*', jsNormal"), "B.TXT,[a].txt,a.txt,b.txt,plain"},
        {all("'[a]*'"), "[a].txt"},
        {"[Dir('d.txt/'), Dir('d.txt'), Dir('d.txt', jsDirectory), Dir('none*'), Dir('')]",
         R"(["inner","","d.txt","",".h.txt"])"},
        {"Dir('  ')", kFailed},
        {"Kill('[a].txt'), Kill('b.*')," + all("'', 2"), ".h.txt,B.TXT,a.txt,plain"},
        {"Kill('*')," + all("'', 18"), ".h.txt,d.txt"},
        {"Kill('*')", kFailed},
    });
}

TEST_F(Files, AreManagedByName)
{
    QFile big(folder.write("big", ""));
    // More than 32 bits can count, so a shortened size would show. The time is set after the
    // resize, which changes it.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(5'000'000'000));
    big.setFileTime(QDateTime({2020, 2, 3}, {4, 5, 6, 700}), QFile::FileModificationTime);
    folder.write(".a", "abc");

    // FileDateTime drops the 700 milliseconds, so the difference is 0. For .a, 3 is read-only 1
    // plus hidden 2; the hidden bit comes from the leading dot and stays after jsNormal, while the
    // archive bit is not kept.
    expectAll({
        {"MkDir('d'), FileCopy('.a', 'd/b'), [FileLen('d/b'), FileLen('d'), FileLen('big')]",
         "[3,0,5000000000]"},
        {"FileDateTime('big') - new Date(2020, 1, 3, 4, 5, 6)", "0"},
        {"SetAttr('.a', jsReadOnly + jsArchive), ['.a', 'd', 'd/b', 'none'].map(name => GetAttr(name))",
         "[3,16,0,4294967295]"},
        {"SetAttr('.a', jsNormal), GetAttr('.a')", "2"},
    });
    expectFailures({"FileCopy('.a', 'd/b')", "FileLen('none')", "SetAttr('.a')", "SetAttr('none', 0)",
                    "MkDir('x/y')", "RmDir('d')", "ChDir('')", "ChDir('none')", "ChDrive('')", "ChDrive('Q')",
                    "ChDir('d\\0x')", "FileCopy('.a', 'c\\0x')"});

    const QString here = QDir::currentPath();
    // A ChDir to another drive succeeds without moving the current folder, so Kill('b') still
    // finds the file in d. With it gone RmDir can remove d, and the final Dir adds an empty
    // string.
    expectAll(
        {{"ChDrive(CurDir()), ChDir(CurDir() + '/d'), ChDir('Z:/data'), Kill('b'), CurDir()", here + "/d"},
         {"ChDir('..'), RmDir('d'), CurDir('C') + Dir('d', jsDirectory)", here}});
}
