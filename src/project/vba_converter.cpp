/*
 * Forwards a conversion to an entry point that is looked up on demand and then kept in the single
 * instance.
 */
#include "project/vba_converter.h"

#include <suite/dirs.h>
#include <suite/library.h>

namespace {

QString converterFile(const char* baseName)
{
    return vrx::dirs::frameworks(vrx::dirs::getLibRelativePath("vba2js", baseName));
}

} // namespace

VbaConverterLibrary& VbaConverterLibrary::Instance()
{
    static VbaConverterLibrary library;
    return library;
}

HRESULT VbaConverterLibrary::ConvertVbaToJs(IKHostDocument* document, void* argument)
{
    Load();
    return m_convert ? m_convert(document, argument) : E_FAIL;
}

void VbaConverterLibrary::Load()
{
    if (m_convert)
        return;
    // The VBA runtime first. A converter may do without it.
    vrx::ksafe::KLibrary(converterFile("morvat")).loadSystem();
    // The KLibrary object is gone after this statement, so the kept pointer relies on the library
    // staying loaded.
    m_convert = vrx::ksafe::KLibrary(converterFile("vba2js")).entryPoint<Convert>("Convert");
}
