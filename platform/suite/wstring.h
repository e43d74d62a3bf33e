#pragma once

#include <string>

namespace nubo {

// UTF-16 text with a small inline buffer.
using vyx_wstring = std::u16string;

} // namespace nubo
