#pragma once

// A single module as a file: reading it, and the header line that names a code module.

#include <zodar/module.h>

#include <optional>

struct ModuleFile
{
    QString text() const { return QString::fromUtf8(bytes.constData(), bytes.size()); }

    ModuleFileResult result = ModuleFileResult::Done;
    QByteArray bytes;
};

ModuleFile ReadModuleFile(const QString& path);

QString HeaderLine(QStringView moduleName);
// Takes the first header line out of the text, and gives the name in it.
std::optional<QString> TakeHeaderLine(QString& text);
