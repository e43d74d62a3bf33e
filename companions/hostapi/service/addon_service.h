#pragma once

#include "addon_messages.h"

#include <zodar/addon_host.h>

// Runs each add-on in a child process, from its first object until this process ends. When a child dies, the
// configuration gets the crash flag and the add-on's objects fail from then on; the next Load starts afresh.
class AddonService final : public IJsOutProcAddonHost
{
public:
    bool IsAvailable() override;
    std::int64_t Load(const QString& libraryPath, std::int32_t) override;
    std::int32_t GetTypeOfObject(std::int64_t objectId) override { return m_objects.at(objectId).typeKey; }
    void DescribeType(std::vector<KJSVariant>* description, std::int64_t typeKey) override;
    HRESULT Invoke(KJSVariant* result, std::int64_t objectId, int memberId, AddonAccess access,
                   const std::vector<KJSVariant>* arguments, std::int32_t) override;
    void ReleaseAndNotify(std::int64_t objectId, std::intptr_t) override;

private:
    struct Addon;

    struct Object
    {
        std::weak_ptr<Addon> addon;
        std::int32_t typeKey;
    };

    static AddonMessage newRequest(AddonOperation operation, std::int64_t objectId);
    HRESULT ask(const std::shared_ptr<Addon>& addon, AddonMessage request, KJSVariant& result);

    std::map<QString, std::shared_ptr<Addon>> m_addons; // by library
    std::map<std::int64_t, Object> m_objects;
    std::vector<AddonMessage> m_descriptions; // by type key
    std::int32_t m_nextId = 1;
};
