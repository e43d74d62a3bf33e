// Stands in for the VBA converter: it hands the document back through the argument.

#include <com/export.h>
#include <com/result.h>

extern "C" ZODAR_API HRESULT Convert(void* document, void* argument)
{
    *static_cast<void**>(argument) = document;
    return S_FALSE;
}
