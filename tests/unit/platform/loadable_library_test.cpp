#include "support/files.h"
#include "support/printers.h"

#include <os/loadable_library.h>
#include <suite/dirs.h>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many times this thread has read from a file so far.
long readsSoFar()
{
    static const QRegularExpression reads(R"(^syscr: (\d+)$)", QRegularExpression::MultilineOption);
    return reads.match(QString::fromLatin1(ReadFile("/proc/thread-self/io"))).captured(1).toLong();
}

QString script(const ScratchFolder& folder, const QString& name, const QStringList& inputs)
{
    return folder.write(name, ("GROUP ( " + inputs.join(u' ') + " )").toUtf8());
}

} // namespace

TEST(LoadableLibrary, IsASharedObjectOfThisProcessOrWhatAScriptNames)
{
    const ScratchFolder folder;
    const QString own = vrx::dirs::frameworkLibrary("zodar_platform");
    QByteArray otherClass = ReadFile(own);
    constexpr int kClassByte = 4;
    otherClass[kClassByte] = static_cast<char>(otherClass.at(kClassByte) == 2 ? 1 : 2);
    const QString foreign = folder.write("foreign.so", otherClass);
    QByteArray otherMachine = ReadFile(own);
    constexpr int kMachineByte = 18;
    otherMachine[kMachineByte] = static_cast<char>(otherMachine.at(kMachineByte) + 1);
    const QString machine = folder.write("machine.so", otherMachine);
    const QString archive = folder.write("libx.a", "!<arch>\n");
    const QString pipe = folder.filePath("pipe.so");
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit(), 0600), 0);
    const auto script = [&](const QString& name, const QString& inputs) {
        return folder.write(name, ("/* GNU ld script\n */\nOUTPUT_FORMAT(elf64-x86-64)\n" + inputs).toUtf8());
    };

    const std::pair<QString, QString> cases[] = {
        {own, own},
        {script("a.so", QString("GROUP ( %1 %2 AS_NEEDED ( %3 ) )").arg(archive, foreign, own)), own},
        {script("b.so", QString("INPUT(%1)").arg(folder.filePath("a.so"))), own},
        {script("c.so", "/* GROUP ( " + own + " ) */ GROUP ( relative.so -lm )"), ""},
        {script("d.so", "GROUP ( " + folder.filePath("d.so") + " )"), ""},
        {folder.write("long.so", QByteArray(20'000, ' ') + "GROUP ( " + own.toUtf8() + " )"), ""},
        {foreign, ""},
        {machine, ""},
        {script("e.so", QString("GROUP ( %1 %2 )").arg(machine, own)), own},
        {archive, ""},
        {pipe, ""},
        {folder.filePath("missing.so"), ""},
    };
    for (const auto& [file, library] : cases)
        EXPECT_EQ(os::LoadableLibrary(file), library) << file;
}

// Scripts that name themselves or each other, under any spelling, and many scripts in all: each file is read
// once, and few files are read at all, whatever comes out.
TEST(LoadableLibrary, ReadsEachFileOnceAndFewFilesInAll)
{
    const ScratchFolder folder;
    const QString own = vrx::dirs::frameworkLibrary("zodar_platform");

    // A script as long as one can be, of which every entry names it, through links of either kind or spelt
    // with more slashes. The library comes last.
    const QString self = folder.write("self.so", "");
    QStringList spellings;
    for (int link = 0; link < 10; ++link) {
        const QString hard = folder.filePath(QString("hard%1.so").arg(link));
        const QString soft = folder.filePath(QString("soft%1.so").arg(link));
        ASSERT_EQ(::link(QFile::encodeName(self), QFile::encodeName(hard)), 0);
        ASSERT_TRUE(QFile::link(hard, soft));
        spellings << hard << soft;
    }
    for (int slashes = 1; spellings.join(u' ').size() < 15'000; ++slashes)
        spellings.append(folder.path() + QString(slashes, u'/') + "self.so");
    script(folder, "self.so", spellings + QStringList{own});
    ASSERT_LT(QFileInfo(self).size(), 16 * 1024);

    // Three levels of ten scripts below each, which name no library.
    QStringList level = {"tree"};
    for (int depth = 0; depth < 3; ++depth) {
        QStringList below;
        for (const QString& name : level) {
            QStringList inputs;
            for (int child = 0; child < 10; ++child) {
                below.append(QString("%1-%2").arg(name).arg(child));
                inputs.append(folder.filePath(below.last()));
            }
            script(folder, name, inputs);
        }
        level = below;
    }
    for (const QString& name : level)
        script(folder, name, {});

    const std::pair<QString, QString> cases[] = {
        {self, own},
        {folder.filePath("soft3.so"), own},
        {script(folder, "both.so", {self, folder.filePath("tree")}), own},
        {folder.filePath("tree"), ""},
    };
    for (const auto& [file, library] : cases) {
        const long before = readsSoFar();
        EXPECT_EQ(os::LoadableLibrary(file), library) << file;
        EXPECT_LT(readsSoFar() - before, 200) << file;
    }
}
