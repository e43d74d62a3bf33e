#include "support/files.h"
#include "support/printers.h"

#include <os/loadable_library.h>
#include <suite/dirs.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(LoadableLibrary, IsASharedObjectOfThisProcessOrWhatAScriptNames)
{
    const ScratchFolder folder;
    const QString own = vrx::dirs::frameworkLibrary("zodar_platform");
    QByteArray otherClass = ReadFile(own);
    constexpr int kClassByte = 4;
    otherClass[kClassByte] = static_cast<char>(otherClass.at(kClassByte) == 2 ? 1 : 2);
    const QString foreign = folder.write("foreign.so", otherClass);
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
        {archive, ""},
        {pipe, ""},
        {folder.filePath("missing.so"), ""},
    };
    for (const auto& [file, library] : cases)
        EXPECT_EQ(os::LoadableLibrary(file), library) << file;
}
