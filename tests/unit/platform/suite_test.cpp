#include "support/printers.h"

#include <suite/dirs.h>
#include <suite/library.h>
#include <suite/process.h>
#include <suite/settings.h>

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
