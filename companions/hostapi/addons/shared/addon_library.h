#pragma once

#include <suite/library.h>
#include <zodar/addon.h>

// Loads an add-on into this process for good. Null when the file is none.
inline IJsAddonModule* LoadAddonModule(const QString& path)
{
    const auto getModule =
        vrx::ksafe::KLibrary(path).entryPoint<decltype(GetJsAddonModule)>("GetJsAddonModule");
    return getModule ? getModule() : nullptr;
}
