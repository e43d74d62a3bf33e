#pragma once

// How a host application adds names and types of its own to the script API. It ships two libraries in the
// frameworks folder, both optional and never unloaded: the script API library of its application type, and
// the library of root objects.

#include <zodar/api_service.h>
#include <zodar/core_interfaces.h>

#include <QString>

struct IJsAddonModule;
struct IJsOutProcAddonHost;

// The script API library's service. It belongs to that library and outlives the IDE root.
struct IJSHostService
{
    // Loads a native add-on into this process for good. Null when that fails.
    virtual IJsAddonModule* LoadAddonLibrary(const char16_t* /*path*/) { return nullptr; }
    // Called once, before anything else.
    virtual void Initialize() = 0;
    // The type of the application's own automation object.
    virtual void DescribeApplication(JSApiObject* type) = 0;
    // The type of an object that the library does not know.
    virtual bool DescribeObject(IUnknown* object, JSApiObject* type) = 0;
    // Declares the host's global names; their callbacks get the globals object that CreateZYB was given.
    // May be null.
    virtual JSApiGetProperties GetGlobalProperties() = 0;
    virtual bool GetTypeInfo(int typeId, JSTypeInfo* info) = 0;
    // The global names that only the macros of one host document see.
    virtual void DeclareDocumentGlobals(IKCoreObject* document, IJSPropertyList* list) = 0;
    virtual bool GetDocumentGlobal(IKCoreObject* document, const char16_t* name, KJSVariant* result,
                                   MemberKind* kind, JSApiObject* type) = 0;
    // Null when the host runs no add-ons in processes of their own.
    virtual IJsOutProcAddonHost* GetOutProcAddonHost() { return nullptr; }
    // True when it wrote the text for a failure that the library has none for.
    virtual bool DescribeError(HRESULT code, const char16_t* name, KJSVariant* error) = 0;

    // Notices, for a host that cares.
    virtual void OnPaused() {}
    virtual void OnResumed() {}
    virtual void OnProjectCreated(IKCoreObject* /*document*/) {}
    virtual void OnCodeChanged(IKCoreObject* /*document*/) {}
    virtual void OnExecutionBegin() {}
    virtual void OnExecutionEnd() {}
    virtual void OnShutDown() {}

protected:
    ~IJSHostService() = default;
};

struct IKZybRootMgr
{
    // Makes `object` a global of every script. The host keeps it alive. Objects with the same
    // `getProperties` are one global: the last one registered.
    virtual HRESULT RegisterRoot(const QString& name, JSApiGetProperties getProperties, void* object) = 0;

protected:
    ~IKZybRootMgr() = default;
};

// The entry points of the two libraries.
extern "C" {
ZODAR_API IJSHostService* InitJsApiHostService(IKCoreObject* application);
ZODAR_API void InitRootForZyb(IKCoreObject* application, IKZybRootMgr* roots);
}

// The libraries that come with Zodar give scripts the global `Application` when the host application object
// also offers IKScriptableApplication.

struct IKScriptableDocument : IUnknown
{
    static constexpr IID kIid{"5B7E19C4-83A2-4D6F-B0C5-2F94E6A1D738"};

    virtual QString GetName() = 0;
};

struct IKScriptableApplication : IUnknown
{
    static constexpr IID kIid{"C2A8F05D-7E36-49B1-8D4A-61B3975E0CF2"};

    virtual QString GetCaption() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // Lent; null when no document is open.
    virtual IKScriptableDocument* GetActiveDocument() = 0;
    // What Application.Echo(value) answers.
    virtual KJSVariant Echo(const KJSVariant& value) = 0;
    virtual void Quit() = 0;
};
