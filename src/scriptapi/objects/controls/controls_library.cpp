#include "scriptapi/objects/controls/controls_library.h"

#include <suite/dirs.h>
#include <suite/library.h>

#include <optional>

const ControlsLibrary* LoadControlsLibrary()
{
    static std::optional<ControlsLibrary> loaded;
    if (!loaded) {
        vrx::ksafe::KLibrary library(vrx::dirs::frameworkLibrary("zybcontrol"));
        if (!library.loadSystem())
            return nullptr;
        loaded = {library.entryPoint<decltype(CreateFormData)>("CreateFormData"),
                  library.entryPoint<decltype(CreateCtrlApi)>("CreateCtrlApi"),
                  library.entryPoint<decltype(PropertyId2UIString)>("PropertyId2UIString")};
    }
    return &*loaded;
}

ComPtr<IKZybControlsApi> CreateAttachedApi(IKZybControlObject& control)
{
    ComPtr<IKZybControl> created;
    if (const ControlsLibrary* const library = LoadControlsLibrary(); library && library->createCtrlApi)
        library->createCtrlApi(control.GetKind(), created.put());
    const ComPtr api = Query<IKZybControlsApi>(created.get());
    return api && SUCCEEDED(api->Attach(&control)) ? api : nullptr;
}
