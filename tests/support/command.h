#pragma once

#include "support/printers.h"

#include <QStringList>

struct CommandResult
{
    int status = -1; // -1: it crashed, or did not end
    QString out;
    QString err;
};

// Runs the zodar command to its end, with `input` on stdin.
CommandResult RunZodar(const QStringList& arguments, const QByteArray& input = {},
                       const QString& folder = {});
