#pragma once

#include "support/command.h"
#include "support/files.h"

// A copy of the built libraries, to add one to or take one from while other tests run.
class Installation : public ScratchFolder
{
public:
    Installation();

    // Runs a copy of a program of the build, in this folder and on these libraries.
    CommandResult run(const QString& program, const QStringList& arguments) const;
};
