#pragma once

#include <QStringList>

// The operations that a public header declares for a type, in order: an interface's virtual ones, or the
// member functions in the public part of a class, constructors under the class's name. Operators are left
// out.
QStringList OperationsOf(const QString& header, const QString& type);
