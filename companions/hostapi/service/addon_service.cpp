/*
 * Starts a child process for each add-on library and passes calls to the objects in it. Load()
 * must come first: it yields the root object's number, and further objects come as results of
 * Invoke(). Requests go through ask(), which waits for the answer, numbers new objects and records
 * their types. When no readable answer comes, it forgets the add-on, flags it in the configuration
 * and throws.
 */
#include "addon_service.h"

#include <os/service_process.h>
#include <suite/dirs.h>

#include <QFileInfo>

#include <stdexcept>

namespace {

QString programPath()
{
    return vrx::dirs::frameworks("addonhost");
}

void markCrashed(const QString& library)
{
    KZybAddonConfiguration configuration;
    for (const QString& group : configuration.childGroups()) {
        configuration.beginGroup(group);
        if (configuration.value(KZybAddonConfiguration::kPath).toString() == library)
            configuration.setValue(KZybAddonConfiguration::kCrashed, true);
        // Without this the next group would be looked up inside this one.
        configuration.endGroup();
    }
}

} // namespace

// m_addons owns it and the objects hold only weak pointers, so that dropping the entry ends their
// access.
struct AddonService::Addon
{
    explicit Addon(const QString& path) : library(path), process(programPath(), {path}) {}

    const QString library;
    os::ServiceProcess process;
    std::map<std::int32_t, std::int32_t> typeKeys; // the service's, by the add-on's own
};

bool AddonService::IsAvailable()
{
    return QFileInfo(programPath()).isExecutable();
}

std::int64_t AddonService::Load(const QString& libraryPath, std::int32_t)
{
    std::shared_ptr<Addon>& running = m_addons[libraryPath];
    if (!running || !running->process.started())
        running = std::make_shared<Addon>(libraryPath);

    KJSVariant root;
    // A copy, because ask() may erase the map entry that `running` refers to.
    if (const std::shared_ptr addon = running; addon->process.started())
        ask(addon, newRequest(AddonOperation::GetRoot, 0), root);
    // Object numbers start at 1, so 0 can mean that there is no root.
    return root.vt == VT_BYREF ? root.llVal : 0;
}

void AddonService::DescribeType(std::vector<KJSVariant>* description, std::int64_t typeKey)
{
    *description = m_descriptions.at(typeKey);
}

HRESULT AddonService::Invoke(KJSVariant* result, std::int64_t objectId, int memberId, AddonAccess access,
                             const std::vector<KJSVariant>* arguments, std::int32_t)
{
    AddonMessage request = newRequest(AddonOperation::Invoke, objectId);
    request[AddonRequest::Member] = Integer(memberId);
    request[AddonRequest::Access] = Integer(access);
    // newRequest() made just the fixed slots, so the first argument lands at
    // AddonRequest::Arguments.
    request.insert(request.end(), arguments->begin(), arguments->end());
    return ask(m_objects.at(objectId).addon.lock(), std::move(request), *result);
}

// Add-ons have no way to hear of anything else.
void AddonService::ReleaseAndNotify(std::int64_t objectId, std::intptr_t)
{
    // An unknown number gives an empty node and no request, where Invoke() would throw.
    const auto object = m_objects.extract(objectId);
    KJSVariant nothing;
    if (const std::shared_ptr addon = object ? object.mapped().addon.lock() : nullptr)
        ask(addon, newRequest(AddonOperation::Release, objectId), nothing);
}

AddonMessage AddonService::newRequest(AddonOperation operation, std::int64_t objectId)
{
    AddonMessage request(AddonRequest::Arguments);
    request[AddonRequest::Operation] = Integer(operation);
    request[AddonRequest::Object] = Integer(objectId);
    return request;
}

HRESULT AddonService::ask(const std::shared_ptr<Addon>& addon, AddonMessage request, KJSVariant& result)
{
    if (!addon)
        throw std::runtime_error("the add-on has crashed before");
    // Offered for an object that the answer may bring, and used up only then: after a plain value
    // the next request offers the same number.
    request[AddonRequest::NewId] = Integer(m_nextId);
    const std::optional encoded = EncodeMessage(request);
    if (!encoded)
        return DISP_E_TYPEMISMATCH;

    const std::optional answer = addon->process.Ask(*encoded);
    std::optional reply = answer ? DecodeMessage(*answer, AddonReply::TypeKey) : std::nullopt;
    if (!reply) {
        // The caller's pointer keeps `addon` and its path valid past this erase.
        m_addons.erase(addon->library);
        markCrashed(addon->library);
        throw std::runtime_error("the add-on has crashed");
    }

    if (reply->size() > AddonReply::TypeKey) {
        // Two add-ons may use the same type number, so each type gets its own index in
        // m_descriptions: with two entries there, a new type gets 2 and its description is added
        // at index 2.
        const auto [type, isNew] =
            addon->typeKeys.try_emplace((*reply)[AddonReply::TypeKey].ToI4(), m_descriptions.size());
        if (isNew)
            m_descriptions.emplace_back(reply->begin() + AddonReply::Description, reply->end());
        m_objects[m_nextId] = {addon, type->second};
        result.SetInt(m_nextId++, VT_BYREF);
    } else if (KJSVariant& value = (*reply)[AddonReply::Result]; value.vt != VT_BYREF) {
        result = std::move(value);
    }
    return (*reply)[AddonReply::Status].ToI4();
}
