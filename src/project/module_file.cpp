#include "project/module_file.h"

#include "project/module_name.h"

#include <os/regular_file.h>

#include <QFile>

#include <fcntl.h>

namespace {

// A file saved on a system that ends its lines with "\r\n" has a header line too.
bool isHeaderLine(QStringView line)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    const QString squeezed = line.toString().remove(' ').remove('\t');
    return squeezed.startsWith(u"AttributeModule_Name=\"") && squeezed.endsWith('"');
}

} // namespace

ModuleFile ReadModuleFile(const QString& path)
{
    if (!QFile::exists(path))
        return {ModuleFileResult::FileMissing};
    // A pipe would keep the host waiting for a writer.
    os::Descriptor opened = os::OpenRegularFile(path, O_RDONLY);
    QFile file;
    if (!opened || !file.open(opened.release(), QIODevice::ReadOnly, QFile::AutoCloseHandle))
        return {ModuleFileResult::FileUnusable};
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return {ModuleFileResult::FileUnusable};
    return {ModuleFileResult::Done, std::move(bytes)};
}

QString HeaderLine(QStringView moduleName)
{
    return QStringLiteral("Attribute Module_Name = \"%1\"\n").arg(moduleName);
}

std::optional<QString> TakeHeaderLine(QString& text)
{
    for (const QStringRef& line : text.splitRef('\n')) {
        if (!isHeaderLine(line))
            continue;
        const QString name = TrimmedName(line.toString().section('"', 1, 1)).toString();
        text.remove(line.position(), line.size() + 1);
        return name;
    }
    return std::nullopt;
}
