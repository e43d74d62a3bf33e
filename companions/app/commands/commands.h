#pragma once

// The subcommands. Each writes its results to stdout, and throws a CommandError for unusable input.

#include "commands/command_error.h"

#include <QStringList>

// What the command line gave. A command reads the fields that it has options for.
struct Options
{
    QStringList files;
    QString output;
    QString place;
    QString setting;
    QString value;
    QString macro = QStringLiteral("Main");
    QString application = QStringLiteral("ulx");
    QStringList allowedLibraries;
    QStringList breakPoints;
    QStringList arguments;
};

ExitStatus Run(const Options& options);
ExitStatus Debug(const Options& options);
ExitStatus Check(const Options& options);
ExitStatus List(const Options& options);
ExitStatus Complete(const Options& options);
ExitStatus Info(const Options& options);
ExitStatus Signature(const Options& options);
ExitStatus Pack(const Options& options);
ExitStatus Unpack(const Options& options);
ExitStatus Set(const Options& options);
// No subcommand: what CreateObject starts. The arguments are those after "/quillonara".
ExitStatus Serve(const Options& options);
