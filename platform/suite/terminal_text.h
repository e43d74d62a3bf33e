#pragma once

#include <com/export.h>

#include <QString>

// Text as a terminal shows it.
namespace vrx {

// Outside text, such as a file name or a typed answer, as a message may repeat it: control characters, which
// would move the cursor or drive the terminal, are shown escaped, as "\n", "\r", "\x00" or "\x1b", and so
// are the marks that reorder text and the line and paragraph separators, as "\u202e" or "\u2028". A tab
// stays. The result holds none of them but tabs, so a second pass changes nothing. This is the one rule for
// all that the command says on stderr.
ZODAR_API QString Printable(QStringView text);

// Whether what is written to the descriptor may be styled, as bold or in colour: it is a terminal, and
// neither NO_COLOR nor TERM=dumb asks for plain text.
ZODAR_API bool ShowsStyles(int descriptor);

} // namespace vrx
