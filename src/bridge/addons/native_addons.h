#pragma once

#include "bridge/addons/object_wrapper.h"

#include <zodar/host_api.h>
#include <zodar/ide.h>

// The add-ons that the macros of one IDE root have asked for.
class KZybNativeAddons
{
public:
    // The flags are those that the configuration last gave.
    struct Entry
    {
        QString name;
        IJsAddonModule* module = nullptr; // once loaded into this process
        bool inproc = false;
        bool crash = false;
    };

    explicit KZybNativeAddons(IKJSIDE& root) : m_root(root) {}

    // It lives as long as this object.
    Entry& GetEntry(const QString& name);
    // Makes a root object of the add-on; the caller owns a reference to `*out`.
    HRESULT Load(Entry& entry, KJSAddonObjWraper** out, bool skipCrashQuestion);
    // Passes any value but 0 to the out-of-process service, once for each entry that would use it.
    void NotifyAll(std::intptr_t value);

private:
    IJSHostService* hostService() const;
    ComPtr<KJSAddonObjWraper> loadInProcess(Entry& entry, const QString& library, IJSHostService& host);
    bool confirmAfterCrash(const QString& library);
    static void WriteCrashFlag(const QString& group, bool value);

    IKJSIDE& m_root;
    // Each add-on chooses its type keys by itself.
    std::map<IJsAddonModule*, std::shared_ptr<KZybAddonTypes>> m_types;
    std::map<QString, Entry> m_entries;
};
