#pragma once

#include <zodar/module.h>

// A name without the blanks at either end: spaces, tabs and line breaks. CheckName() refuses one that other
// white space begins or ends.
QStringView TrimmedName(QStringView name);
