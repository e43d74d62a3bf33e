#pragma once

#include <zodar/host_document.h>

// The optional library that converts a document's VBA project to JavaScript. Once found it stays; while it is
// missing, every conversion looks for it again.
class VbaConverterLibrary
{
public:
    static VbaConverterLibrary& Instance();

    // The converter's own result, or E_FAIL without one.
    HRESULT ConvertVbaToJs(IKHostDocument* document, void* argument);

private:
    using Convert = HRESULT(IKHostDocument* document, void* argument);

    void Load();

    Convert* m_convert = nullptr;
};
