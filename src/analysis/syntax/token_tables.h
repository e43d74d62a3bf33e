#pragma once

#include <zodar/tokens.h>

#include <QHash>

namespace KJSLint {

using WordTable = QHash<QString, JSTokenType>;

const WordTable& keywords();
// The keywords, and the words that strict mode reserves.
const WordTable& KJSReservedWords();

} // namespace KJSLint
