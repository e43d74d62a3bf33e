#include "support/printers.h"

#include <suite/dirs.h>
#include <suite/library.h>
#include <suite/process.h>
#include <suite/settings.h>
#include <suite/terminal_text.h>

#include <gtest/gtest.h>

#include <QTemporaryFile>

TEST(Suite, FindsItsLibrariesBesideItself)
{
    vrx::ksafe::KLibrary library(vrx::dirs::frameworkLibrary("zodar_platform"));
    EXPECT_NE(library.entryPoint<int()>("_Z15LiveObjectCountv"), nullptr) << library.errorString();
    EXPECT_EQ(library.resolve("missing"), nullptr);

    for (const QString& name : {QString(), vrx::dirs::frameworkLibrary("missing")}) {
        library.setFileName(name);
        EXPECT_FALSE(library.loadSystem()) << name;
        EXPECT_NE(library.errorString(), "");
    }
}

TEST(Suite, KeepsTheUsersFilesInTheXdgFolders)
{
    EXPECT_EQ(vrx::dirs::tarnwellHome(), qEnvironmentVariable("XDG_DATA_HOME") + "/zodar");

    const QVariantMap map{{"runs", 3}};
    ASSERT_TRUE(vrx::config::setValue("suite/test", map));
    EXPECT_EQ(vrx::config::value("suite/test").toMap(), map);
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tarnwell/Vadava.conf"));
}

TEST(Suite, AFileThatAnyoneCanWriteIsNotSafeToLoad)
{
    using vrx::ksafe::KProcess;
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    EXPECT_TRUE(KProcess::checkLocalFileSafe(file.fileName()));
    file.setPermissions(file.permissions() | QFile::WriteOther);
    for (const QString& path : {file.fileName(), QString("/"), QString("relative.so"), QString()})
        EXPECT_FALSE(KProcess::checkLocalFileSafe(path)) << path;
}

// What would drive the terminal, or make a shown line read as another, is escaped; its neighbours are not.
TEST(Suite, PrintableTextEscapesWhatCouldDisguiseALine)
{
    const std::pair<QString, QString> cases[] = {
        {QString(QChar(u'\0')) + "a\x01\x1b\x7f", "\\x00a\\x01\\x1b\\x7f"},
        {QString(QChar(0x85)) + QChar(0x9f) + QChar(0xa0), "\\x85\\x9f\u00a0"},
        {"\n\r\t", "\\n\\r\t"},
        {QString(QChar(0x200e)) + QChar(0x200f), "\\u200e\\u200f"},
        {QString(QChar(0x202a)) + QChar(0x202e), "\\u202a\\u202e"},
        {QString(QChar(0x2066)) + QChar(0x2069), "\\u2066\\u2069"},
        {QString(QChar(0x2028)) + QChar(0x2029), "\\u2028\\u2029"},
        {QString(QChar(0x200d)) + QChar(0x2027) + QChar(0x202f) + QChar(0x2065) + QChar(0x206a),
         QString(QChar(0x200d)) + QChar(0x2027) + QChar(0x202f) + QChar(0x2065) + QChar(0x206a)},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(vrx::Printable(text), shown) << qPrintable(shown);
        EXPECT_EQ(vrx::Printable(shown), shown) << qPrintable(shown);
    }
}
