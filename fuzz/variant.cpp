// Any text converts to any type or fails cleanly, and what it became can be printed and read again.

#include <com/variant.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    ScopedVariant text;
    text.vt = VT_BSTR;
    text.bstrVal = MakeBstr(QString::fromUtf8(data, static_cast<int>(size))).release();

    for (const VARTYPE type : {VT_I2, VT_I4, VT_I8, VT_UI1, VT_UI8, VT_R4, VT_R8, VT_DATE, VT_BOOL}) {
        ScopedVariant value;
        if (FAILED(VariantChangeType(&value, &text, type)))
            continue;
        if (FAILED(VariantChangeType(&value, &value, VT_BSTR))
            || VariantChangeType(&value, &value, type) == DISP_E_TYPEMISMATCH)
            std::abort();
    }
    return 0;
}
