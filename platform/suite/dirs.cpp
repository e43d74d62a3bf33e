#include <suite/dirs.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <dlfcn.h>

namespace vrx::dirs {
namespace {

QString findOwnFolder()
{
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&findOwnFolder), &self);
    return QFileInfo(QFile::decodeName(self.dli_fname)).canonicalPath();
}

// Found on loading: the loader's path may be relative to a current folder that changes later.
const QString ownFolder = findOwnFolder();

} // namespace

QString frameworks(const QString& relativePath)
{
    return QDir::cleanPath(ownFolder + u'/' + relativePath);
}

QString resources(const QString& relativePath)
{
    return frameworks("../../share/zodar/" + relativePath);
}

QString tarnwellHome()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/zodar");
}

QString launchExePath()
{
    return frameworks("../../bin/zodar");
}

QString libraryFileName(const QString& baseName)
{
    return "lib" + baseName + ".so";
}

QString getLibRelativePath(const QString& component, const QString& baseName)
{
    return component + u'/' + libraryFileName(baseName);
}

QString frameworkLibrary(const QString& baseName)
{
    return frameworks(libraryFileName(baseName));
}

} // namespace vrx::dirs
