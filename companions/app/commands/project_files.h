#pragma once

#include "host/host.h"

#include <QStringList>

// What becomes of the project: with Stored, storing it must keep every part of the project document.
enum class ProjectUse { Read, Stored };

// Opens one project from at most one project document and any module files. The library tolerates whatever it
// is given; this does not, and throws a CommandError where anything would be dropped, renamed or altered, or
// for Stored, where storing the project would lose a part of the project document. Each file is read once:
// what is judged is what the project holds.
IKJSProject& OpenProjectFiles(Host& host, const QStringList& files,
                              DocumentEvent event = DocumentEvent::OpenedWithoutEvents,
                              ProjectUse use = ProjectUse::Read);

bool IsProjectDocument(const QString& path);

// Whether both paths name one file that exists, by its identity: through links, and however it is spelt.
bool IsSameFile(const QString& path, const QString& other);

// The extension of a module's file, with its dot.
QString ModuleFileExtension(ModuleType type);
