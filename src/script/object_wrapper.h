#pragma once

#include <com/unknown.h>

// Marks the library's own wrappers: those around add-on objects and those around root objects.
struct IJSAddonObjWraper : IUnknown
{
    static constexpr IID kIid{"32D05DC3-E544-4065-AEAD-94FA577FC118"};
};
