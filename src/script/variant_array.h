#pragma once

#include <zodar/script_value.h>

#include <vector>

// Appends the elements of a one-dimensional array of variants. Any other value appends nothing.
void SafeArrayToVariants(const VARIANT& value, std::vector<KJSVariant>& elements);
