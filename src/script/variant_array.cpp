/*
 * Appends copies of the elements of a one-dimensional array of VARIANTs; any other value adds
 * nothing.
 */
#include "script/variant_array.h"

void SafeArrayToVariants(const VARIANT& value, std::vector<KJSVariant>& elements)
{
    if (value.vt != (VT_ARRAY | VT_VARIANT) || SafeArrayGetDim(value.parray) != 1)
        return;
    for (const VARIANT& element : SafeArrayElements<VARIANT>(value.parray))
        elements.emplace_back().CopyValue(element);
}
