/*
 * Tells the script engine which types the host offers and gives it access to add-ons. An object is
 * described by the interface it offers, a type by its number, and both ways lead to the same two
 * property functions. The hooks for further globals and for error texts report that there are
 * none.
 */
#include "addon_library.h"
#include "addon_service.h"
#include "application_object.h"

#include <zodar/host_api.h>

namespace {

// The applications have no content of their own, so one service serves all four. It knows the types of the
// application and of its documents; the global `Application` is a root object.
class HostService final : public IJSHostService
{
public:
    IJsAddonModule* LoadAddonLibrary(const char16_t* path) override
    {
        return LoadAddonModule(QStringView(path).toString());
    }

    void Initialize() override {}

    void DescribeApplication(JSApiObject* type) override
    {
        *type = {GetApplicationProperties, HostType::Application};
    }

    bool DescribeObject(IUnknown* object, JSApiObject* type) override
    {
        // The application is tried first, so an object that offers both interfaces counts as one;
        // on false `type` is untouched.
        if (Query<IKScriptableApplication>(object))
            DescribeApplication(type);
        else if (Query<IKScriptableDocument>(object))
            *type = {GetDocumentProperties, HostType::Document};
        else
            return false;
        return true;
    }

    JSApiGetProperties GetGlobalProperties() override { return nullptr; }

    bool GetTypeInfo(int typeId, JSTypeInfo* info) override
    {
        // The same pairs as in DescribeObject(), and they must stay alike.
        if (typeId == HostType::Application)
            *info = {GetApplicationProperties, u"Application"};
        else if (typeId == HostType::Document)
            *info = {GetDocumentProperties, u"Document"};
        else
            return false;
        return true;
    }

    void DeclareDocumentGlobals(IKCoreObject*, IJSPropertyList*) override {}

    bool GetDocumentGlobal(IKCoreObject*, const char16_t*, KJSVariant*, MemberKind*, JSApiObject*) override
    {
        return false;
    }

    // Still owned by the service, so the caller must not delete it.
    IJsOutProcAddonHost* GetOutProcAddonHost() override { return &m_addons; }
    bool DescribeError(HRESULT, const char16_t*, KJSVariant*) override { return false; }

private:
    AddonService m_addons;
};

} // namespace

IJSHostService* InitJsApiHostService(IKCoreObject*)
{
    // Made by the first call and shared by all later ones, whichever application they pass.
    static HostService service;
    return &service;
}
