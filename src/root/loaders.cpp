/*
 * Loads the engine and the main window from their libraries at run time, through create functions
 * looked up by name.
 */
#include "root/loaders.h"

#include <suite/dirs.h>
#include <suite/library.h>

ComPtr<IV8Engine> LoadEngine(IZYB& ide)
{
    vrx::ksafe::KLibrary library(vrx::dirs::frameworkLibrary("tarvix"));
    const auto create = library.entryPoint<decltype(CreateV8Engine)>("CreateV8Engine");
    if (!create)
        return nullptr;

    ComPtr<IV8Engine> engine;
    const HRESULT result = create(Utf16(vrx::dirs::resources("addons/cef/x")),
                                  Utf16(vrx::dirs::resources("addons/v8/x")), engine.put());
    // An engine that refuses to attach is dropped, so a non-null result is always attached.
    return SUCCEEDED(result) && engine && engine->Attach(&ide) ? engine : nullptr;
}

ComPtr<IKNotifyFilter> LoadMainWindow(IKJSIDE& ide)
{
    vrx::ksafe::KLibrary library(vrx::dirs::frameworkLibrary("dadoruza"));
    ComPtr<IKNotifyFilter> window;
    if (const auto create = library.entryPoint<decltype(CreateZYBMainWindow)>("CreateZYBMainWindow"))
        create(&ide, window.put());
    // A window's code lives in the library, so it is unloaded only when no window came.
    if (!window)
        library.unload();
    return window;
}
