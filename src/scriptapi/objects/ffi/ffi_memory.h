#pragma once

// The methods of "FFI" that deal in native memory. The bounds of an ArrayBuffer are checked; what lies behind
// a pointer object is the script's affair.

#include "scriptapi/objects/method_call.h"

namespace zybffi {

HRESULT BigIntToPointer(const KMethodCall& call);
HRESULT RefPointer(const KMethodCall& call);
HRESULT DerefPointer(const KMethodCall& call);
HRESULT Malloc(const KMethodCall& call);
HRESULT Free(const KMethodCall& call);
HRESULT Memcpy(const KMethodCall& call);

} // namespace zybffi
