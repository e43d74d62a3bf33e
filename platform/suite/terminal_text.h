#pragma once

#include <com/export.h>

#include <QString>

// Text as a terminal shows it.
namespace vrx {

// Outside text, such as a file name or a typed answer, as a message may repeat it: control characters, which
// would move the cursor or drive the terminal, are shown escaped, as "\n", "\r" or "\x1b". A tab stays. The
// result holds no control character but tabs, so a second pass changes nothing.
ZODAR_API QString Printable(QStringView text);

// Whether what is written to the descriptor may be styled, as bold or in colour: it is a terminal, and
// neither NO_COLOR nor TERM=dumb asks for plain text.
ZODAR_API bool ShowsStyles(int descriptor);

} // namespace vrx
